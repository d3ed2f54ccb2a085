#include "console/ends/bounded_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace shuntcalc {

namespace {

constexpr char kEsc = '\x1b';

// The presenter's longest control sequence is well below this.
constexpr std::size_t kLongestSequence = 32;

long msUntil(const Deadline& deadline) noexcept {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (deadline.at.tv_sec - now.tv_sec) * 1000 + (deadline.at.tv_nsec - now.tv_nsec) / 1000000;
}

// The end of the control sequence starting at `esc`: CSI parameters and
// intermediates up to a final byte, or ESC and one more byte.
std::size_t sequenceEnd(std::string_view bytes, std::size_t esc) noexcept {
    std::size_t i = esc + 1;
    if (i >= bytes.size()) return bytes.size();
    if (bytes[i] != '[') return i + 1;
    for (++i; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x40 && c <= 0x7E) return i + 1;
        if (c < 0x20 || c > 0x3F) return i;  // not a sequence after all: it ended before this byte
    }
    return bytes.size();
}

}  // namespace

Deadline deadlineIn(int ms) noexcept {
    Deadline deadline;
    ::clock_gettime(CLOCK_MONOTONIC, &deadline.at);
    deadline.at.tv_sec += ms / 1000;
    deadline.at.tv_nsec += static_cast<long>(ms % 1000) * 1000000;
    if (deadline.at.tv_nsec >= 1000000000) {
        deadline.at.tv_sec += 1;
        deadline.at.tv_nsec -= 1000000000;
    }
    return deadline;
}

namespace {

// The loop both writes share; without a deadline it waits for room for ever.
std::size_t writeWaiting(int fd, const char* data, std::size_t size, const Deadline* deadline, int& error) noexcept {
    std::size_t done = 0;
    error = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            int wait = -1;
            if (deadline != nullptr) {
                long left = msUntil(*deadline);
                if (left <= 0) break;
                wait = static_cast<int>(left);
            }
            pollfd p{fd, POLLOUT, 0};
            int ready = ::poll(&p, 1, wait);
            if (ready < 0 && errno != EINTR) error = errno;
            if (ready == 0 || error != 0) break;
            continue;
        }
        error = n < 0 ? errno : EIO;
        break;  // the output has gone
    }
    return done;
}

}  // namespace

int writeAll(int fd, const char* data, std::size_t size) noexcept {
    int error = 0;
    writeWaiting(fd, data, size, nullptr, error);
    return error;
}

std::size_t writeBefore(int fd, const char* data, std::size_t size, const Deadline& deadline) noexcept {
    int error = 0;
    return writeWaiting(fd, data, size, &deadline, error);
}

std::size_t cleanStop(std::string_view bytes, std::size_t at, bool utf8) noexcept {
    if (at >= bytes.size()) return bytes.size();
    // Text never holds an Esc byte: the last one before `at` starts the only
    // sequence `at` can be inside.
    const std::size_t from = at > kLongestSequence ? at - kLongestSequence : 0;
    for (std::size_t i = at; i > from; --i) {
        if (bytes[i - 1] != kEsc) continue;
        const std::size_t end = sequenceEnd(bytes, i - 1);
        if (end > at) return end;
        break;
    }
    if (utf8) {
        while (at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

}  // namespace shuntcalc
