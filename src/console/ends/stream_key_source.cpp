#include "console/ends/stream_key_source.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace shuntcalc {

ReadStatus StreamKeySource::read(std::string& bytes, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    const auto millisecondsLeft = [&]() -> int {
        if (timeoutMs < 0) return -1;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return left > 0 ? static_cast<int>(left) : 0;
    };

    // A pipe is read only when the program waits for a key, so a plain
    // blocking read is right; a caller that gives a limit gets it honoured.
    // A descriptor left non-blocking by whoever opened it is waited on too,
    // rather than taking "nothing yet" for the end.
    bool mustWait = timeoutMs >= 0;
    char chunk[4096];
    for (;;) {
        if (mustWait) {
            pollfd entry{fd_, POLLIN, 0};
            const int ready = ::poll(&entry, 1, millisecondsLeft());
            if (ready == 0) return ReadStatus::Timeout;
            if (ready < 0 && errno == EINTR) continue;
            // Readable, at its end, or in error: read tells which.
        }
        const ssize_t got = ::read(fd_, chunk, sizeof chunk);
        if (got > 0) {
            const std::string utf8 = charset_.toUtf8(std::string_view(chunk, static_cast<std::size_t>(got)));
            if (utf8.empty()) continue;  // half a multibyte character: wait for the rest
            bytes += utf8;
            return ReadStatus::Data;
        }
        if (got == 0) return ReadStatus::End;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            mustWait = true;
            continue;
        }
        return ReadStatus::End;
    }
}

}  // namespace shuntcalc
