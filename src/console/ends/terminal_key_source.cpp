/*
 * Hands a descriptor's bytes to the caller as UTF-8 while polling an optional wake-up descriptor
 * beside it. Type-ahead given at construction goes out first, without a poll. After that a read
 * loops until it has converted bytes, runs out of time or meets the end of input; a wake-up runs
 * its callback without ending the wait.
 */
#include "console/ends/terminal_key_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace shuntcalc {

TerminalKeySource::TerminalKeySource(int fd, std::string_view charsetName, bool reportsAllKeys, std::string typeAhead)
    : fd_(fd), charset_(charsetName), reportsAllKeys_(reportsAllKeys) {
    pending_ = charset_.toUtf8(typeAhead);
}

void TerminalKeySource::setWakeup(int wakeFd, std::function<void()> onWake) {
    wakeFd_ = wakeFd;
    onWake_ = std::move(onWake);
}

ReadStatus TerminalKeySource::read(std::string& bytes, int timeoutMs) {
    if (!pending_.empty()) {
        bytes += pending_;
        pending_.clear();
        return ReadStatus::Data;
    }
    using Clock = std::chrono::steady_clock;
    // Fixed once, so wake-ups, signals and half characters share one allowance instead of
    // restarting it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) {
            // Rounded up: with 0.4 ms left poll gets 1, where 0 would report the timeout early.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            wait = left > 0 ? static_cast<int>(left) : 0;
        }
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        int ready = ::poll(fds, wakeFd_ >= 0 ? 2 : 1, wait);
        if (ready < 0) {
            if (errno == EINTR) continue;  // a signal (SIGWINCH) broke in: its pipe byte says what to do
            return ReadStatus::End;
        }
        if (ready == 0) return ReadStatus::Timeout;

        if (wakeFd_ >= 0 && (fds[1].revents & POLLIN) != 0) {
            char drain[64];
            // Several queued wake-ups cost one callback. The loop ends only when read returns 0 or
            // fails, so wakeFd_ must be non-blocking.
            while (::read(wakeFd_, drain, sizeof drain) > 0) {
            }
            if (onWake_) onWake_();
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            char buf[4096];
            ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0) {
                std::string utf8 = charset_.toUtf8(std::string_view(buf, static_cast<std::size_t>(n)));
                if (utf8.empty()) continue;  // half a multibyte character: wait for the rest
                bytes += utf8;
                return ReadStatus::Data;
            }
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            return ReadStatus::End;  // hang-up (EIO) or end of input
        }
    }
}

}  // namespace shuntcalc
