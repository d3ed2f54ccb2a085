/*
 * Reads keys from the host; a pause is itself a timed read, repeated until its deadline.
 */
#include "console/ends/web_key_source.h"

#include <chrono>

#include "console/ends/web_host.h"

namespace shuntcalc {

ReadStatus WebKeySource::read(std::string& bytes, int timeoutMs) {
    if (pending_.empty()) pending_ = host::readKeys(timeoutMs);
    if (pending_.empty()) return ReadStatus::Timeout;
    bytes += pending_;
    pending_.clear();
    return ReadStatus::Data;
}

void WebKeySource::pause(int ms) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // Rounded up, so 0.4 ms left still waits 1 ms; a key ends a wait early and the loop
        // resumes it.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return;
        pending_ += host::readKeys(static_cast<int>(left));
    }
}

}  // namespace shuntcalc
