#pragma once
// Writes to a descriptor that may be non-blocking: one left so by whoever
// started the program (a pipe set O_NONBLOCK), or made so for the way out
// after a signal. Finding no room is no failure: they wait for it with poll.
//
// The way out after a signal must not wait for ever: a terminal that has
// stopped reading (a hung ssh session, a paused tmux pane) must not keep a
// killed program alive, so those writes give up at a deadline; and a frame
// cut halfway by the signal is ended where a character or control sequence
// ends, so that the terminal reads the bytes after it as they are meant.
// All of it is async-signal-safe: no allocation, only clock_gettime, poll
// and write.

#include <time.h>

#include <cstddef>
#include <string_view>

namespace shuntcalc {

struct Deadline {
    timespec at{};
};

Deadline deadlineIn(int ms) noexcept;

// Writes all of the bytes, waiting for room as long as it takes. Returns 0,
// or the errno of the write that failed (EIO for one that took nothing).
int writeAll(int fd, const char* data, std::size_t size) noexcept;

// Writes as much of the bytes as fd takes before the deadline, waiting for
// room with poll; fd should be non-blocking. Returns how many went out.
std::size_t writeBefore(int fd, const char* data, std::size_t size, const Deadline& deadline) noexcept;

// Where output cut at `at` may stop cleanly: `at` itself when it falls
// between two characters or control sequences, else the end of the UTF-8
// character (`utf8`) or of the control sequence it falls in.
std::size_t cleanStop(std::string_view bytes, std::size_t at, bool utf8) noexcept;

}  // namespace shuntcalc
