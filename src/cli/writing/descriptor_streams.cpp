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

}  // namespace

DescriptorInput::DescriptorInput(int fd) : fd_(fd), buffer_(kReadSize) {}

DescriptorInput::int_type DescriptorInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got > 0) {
            setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
            return traits_type::to_int_type(*gptr());
        }
        if (got == 0) return traits_type::eof();
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Readable, at its end, or in error: the next read tells which.
            pollfd entry{fd_, POLLIN, 0};
            if (::poll(&entry, 1, -1) < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category());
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
