#include "cli/writing/descriptor_streams.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "console/ends/bounded_write.h"

namespace shuntcalc::cli {

namespace {

// A few hundred rows a read: more saves no time worth having and costs
// the memory a batch otherwise does without.
constexpr std::size_t kReadSize = 16 * 1024;

// Whether the descriptor has something for a read (data, its end or an
// error) within `timeout` milliseconds, -1 for as long as it takes.
bool readable(int fd, int timeout) {
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, timeout);
        if (ready >= 0) return ready > 0;
        if (errno != EINTR) throw std::system_error(errno, std::generic_category());
    }
}

}  // namespace

DescriptorInput::DescriptorInput(int fd) : fd_(fd), buffer_(kReadSize) {}

DescriptorInput::int_type DescriptorInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        if (beforeWaiting && !readable(fd_, 0)) beforeWaiting();
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got > 0) {
            setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
            return traits_type::to_int_type(*gptr());
        }
        if (got == 0) return traits_type::eof();
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Readable, at its end, or in error: the next read tells which.
            readable(fd_, -1);
            continue;
        }
        throw std::system_error(errno, std::generic_category());
    }
}

std::streamsize DescriptorOutput::xsputn(const char* data, std::streamsize size) {
    if (error_ != 0 || size <= 0) return 0;
    error_ = writeAll(fd_, data, static_cast<std::size_t>(size));
    return error_ == 0 ? size : 0;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

}  // namespace shuntcalc::cli
