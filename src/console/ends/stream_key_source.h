#pragma once
// Key bytes from a pipe or a file: no raw mode, no timeouts; the keyboard
// reads it only when the program waits for a key. Like a terminal's, the
// bytes are in the locale's character set and are handed on as UTF-8.

#include <string_view>

#include "console/ends/charset.h"
#include "console/keyboard/key_source.h"

namespace shuntcalc {

class StreamKeySource : public KeySource {
public:
    explicit StreamKeySource(int fd, std::string_view charsetName = "UTF-8") : fd_(fd), charset_(charsetName) {}
    ReadStatus read(std::string& bytes, int timeoutMs) override;
    bool live() const override { return false; }

private:
    int fd_;
    Charset charset_;
};

}  // namespace shuntcalc
