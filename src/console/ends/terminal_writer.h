#pragma once
// The terminal's end of the presenter's bytes: written to its descriptor,
// with the signals that give the terminal back held while a write is under
// way, so that a handler knows exactly what has gone out and can end a cut
// frame cleanly within a bounded time.

#include <signal.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/ends/byte_sink.h"
#include "console/ends/output_failure.h"

namespace shuntcalc {

class TerminalWriter : public ByteSink {
public:
    // `utf8`: a cut write ends at a whole UTF-8 character.
    TerminalWriter(int fd, bool utf8) : fd_(fd), utf8_(utf8) {}

    // All of the bytes, waiting for a terminal that takes nothing for a
    // while. A write that fails for good is remembered (see failure()) and
    // after it nothing more is sent.
    std::size_t write(std::string_view bytes) override;

    // The signals whose handlers give the terminal back. They are held while
    // a write is under way and taken only while the writer waits for the
    // terminal to take more, when exactly what has gone out is known; the
    // descriptor is non-blocking meanwhile, so a write never waits with them
    // held.
    void holdWhileWriting(const sigset_t& signals);

    // For those handlers (async-signal-safe). A write they cut short is
    // ended first: the rest of it if the terminal takes it in time, else up
    // to the end of the character or control sequence it stopped in, so that
    // whatever follows is read as meant. Then `tail`, unless the write could
    // not be ended cleanly. Waits for the terminal `ms` milliseconds at most,
    // and leaves the descriptor's flags as they were before the write.
    void endWriteSignalSafe(const char* tail, std::size_t tailSize, int ms) noexcept;
    // After a stop and resume from inside a write: it goes on without blocking again.
    void resumeWriteSignalSafe() noexcept;

    // Why the terminal could not be written to; empty when all went out.
    const std::string& failure() const { return failure_.message(); }

    // Every byte that went out.
    std::size_t bytesWritten() const { return bytesWritten_; }

    int fd() const { return fd_; }

private:
    int fd_;
    bool utf8_;
    std::size_t bytesWritten_ = 0;
    OutputFailure failure_;

    bool holding_ = false;
    sigset_t held_{};
    // The write under way, for the handlers: its bytes, the first that has
    // not gone out (null when no write is under way), and the descriptor's
    // flags before it.
    std::atomic<const char*> writeStart_{nullptr};
    std::atomic<const char*> writeEnd_{nullptr};
    std::atomic<const char*> unsent_{nullptr};
    std::atomic<int> flagsBeforeWrite_{-1};
};

}  // namespace shuntcalc
