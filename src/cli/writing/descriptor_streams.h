#pragma once
// The batch's file, standard input and standard output as stream buffers
// over their descriptors. Either may have been left non-blocking by
// whoever started the program (a pipe set O_NONBLOCK, a descriptor shared
// with a program that set it): no data yet is not the end of the file and
// no room yet is no failed write, they wait for it with poll, as the
// interactive ends do. A read that fails throws std::system_error with its
// errno; a write that fails for good is remembered with its errno, so that
// the batch can stop at once and say why.

#include <functional>
#include <streambuf>
#include <vector>

namespace shuntcalc::cli {

class DescriptorInput : public std::streambuf {
public:
    explicit DescriptorInput(int fd);

    // Called before a read that would wait for the writer, as from a pipe
    // whose writer is slow (`tail -f`): what is ready to go out goes now,
    // not once a whole write has gathered. A file, or a writer that keeps
    // ahead, never has the reader wait, and its output keeps its large writes.
    std::function<void()> beforeWaiting;

protected:
    int_type underflow() override;

private:
    int fd_;
    std::vector<char> buffer_;
};

// Unbuffered: the batch gathers its rows in large writes of its own.
class DescriptorOutput : public std::streambuf {
public:
    explicit DescriptorOutput(int fd) : fd_(fd) {}
    // The errno of the write that failed; 0 while none has. After a failed
    // write nothing more is sent.
    int error() const { return error_; }

protected:
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int_type overflow(int_type c) override;

private:
    int fd_;
    int error_ = 0;
};

}  // namespace shuntcalc::cli
