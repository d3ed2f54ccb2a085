#pragma once
// The input half of the terminal seam: raw bytes as the terminal (or a pipe)
// delivers them. Decoding into key presses happens above it.

#include <string>

namespace shuntcalc {

enum class ReadStatus { Data, Timeout, End };

class KeySource {
public:
    virtual ~KeySource() = default;
    // Waits up to timeoutMs milliseconds (negative: without limit) until bytes
    // arrive and appends them to `bytes`. Blocks in the kernel; never spins.
    virtual ReadStatus read(std::string& bytes, int timeoutMs) = 0;
    // True for a keyboard typing live (a terminal): keys typed ahead are
    // waiting keys, and a lone Esc is told from a sequence by a timeout.
    // False for a pipe or file: every byte counts as pressed when the program
    // next waits, and no timeouts apply.
    virtual bool live() const = 0;
    // True when the terminal reports key presses through the kitty keyboard
    // protocol (Esc needs no timeout; modifier keys alone are seen).
    virtual bool reportsAllKeys() const { return false; }
    // Lets `ms` milliseconds pass without taking in keys: what is typed
    // meanwhile is there for the next read. By default a sleep in the kernel.
    virtual void pause(int ms);
};

}  // namespace shuntcalc
