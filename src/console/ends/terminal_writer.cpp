#include "console/ends/terminal_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/ends/bounded_write.h"

namespace shuntcalc {

void TerminalWriter::holdWhileWriting(const sigset_t& signals) {
    held_ = signals;
    holding_ = true;
}

std::size_t TerminalWriter::write(std::string_view bytes) {
    if (failure_.failed() || bytes.empty()) return 0;
    sigset_t previous;
    int flags = -1;
    bool madeNonBlocking = false;
    if (holding_) {
        ::pthread_sigmask(SIG_BLOCK, &held_, &previous);
        flags = ::fcntl(fd_, F_GETFL);
        madeNonBlocking = flags >= 0 && (flags & O_NONBLOCK) == 0 && ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK) == 0;
        flagsBeforeWrite_.store(flags);
        writeStart_.store(bytes.data());
        writeEnd_.store(bytes.data() + bytes.size());
        unsent_.store(bytes.data());
    }
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    int error = 0;
    while (at < end) {
        ssize_t n = ::write(fd_, at, static_cast<std::size_t>(end - at));
        if (n > 0) {
            at += n;
            if (holding_) unsent_.store(at);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd_, POLLOUT, 0};
            if (holding_) {
                // Waits for room with the held signals let in, in one call:
                // the one place they come in.
                ::ppoll(&p, 1, nullptr, &previous);
                at = unsent_.load();                 // a stop's handler may have written some
            } else {
                ::poll(&p, 1, 100);
            }
            continue;
        }
        error = n < 0 ? errno : EIO;  // EIO: a write that took nothing
        break;
    }
    if (holding_) {
        unsent_.store(nullptr);
        if (madeNonBlocking) ::fcntl(fd_, F_SETFL, flags);
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);  // a signal held meanwhile comes in now
    }
    const auto written = static_cast<std::size_t>(at - bytes.data());
    bytesWritten_ += written;
    if (error != 0) failure_.take(error);
    return written;
}

void TerminalWriter::endWriteSignalSafe(const char* tail, std::size_t tailSize, int ms) noexcept {
    const Deadline deadline = deadlineIn(ms);
    const char* at = unsent_.load();
    const bool writing = at != nullptr;
    const int flags = writing ? flagsBeforeWrite_.load() : ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    bool clean = true;
    if (writing) {
        const char* start = writeStart_.load();
        const char* end = writeEnd_.load();
        // Most of the time for the whole rest, so that the screen shows the
        // frame; the last part for a clean end if the terminal is too slow.
        at += writeBefore(fd_, at, static_cast<std::size_t>(end - at), deadlineIn(ms * 3 / 4));
        if (at < end) {
            const std::string_view all(start, static_cast<std::size_t>(end - start));
            const char* stop = start + cleanStop(all, static_cast<std::size_t>(at - start), utf8_);
            at += writeBefore(fd_, at, static_cast<std::size_t>(stop - at), deadline);
            clean = at == stop;
        }
        unsent_.store(at);
    }
    if (clean && tail != nullptr) writeBefore(fd_, tail, tailSize, deadline);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags);
}

void TerminalWriter::resumeWriteSignalSafe() noexcept {
    if (unsent_.load() == nullptr) return;
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
}

}  // namespace shuntcalc
