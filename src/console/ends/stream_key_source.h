#pragma once
// Key bytes from a pipe or a file: no raw mode, no timeouts; the keyboard
// reads it only when the program waits for a key.

#include "console/keyboard/key_source.h"

namespace shuntcalc {

class StreamKeySource : public KeySource {
public:
    explicit StreamKeySource(int fd) : fd_(fd) {}
    ReadStatus read(std::string& bytes, int timeoutMs) override;
    bool live() const override { return false; }

private:
    int fd_;
};

}  // namespace shuntcalc
