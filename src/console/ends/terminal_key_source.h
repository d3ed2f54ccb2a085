#pragma once
// Key bytes from a terminal in raw mode, handed on as UTF-8 whatever the
// terminal's charset. While it waits it also watches a wake-up descriptor
// (the SIGWINCH self-pipe) and lets the screen be redrawn when it fires.

#include <functional>
#include <string>

#include "console/ends/charset.h"
#include "console/keyboard/key_source.h"

namespace shuntcalc {

class TerminalKeySource : public KeySource {
public:
    // `typeAhead`: bytes already read from the terminal (while asking it about
    // the keyboard protocol) that belong to the keyboard.
    TerminalKeySource(int fd, std::string_view charsetName, bool reportsAllKeys, std::string typeAhead = {});

    // While waiting, a readable wakeFd is drained and onWake called; the wait
    // then goes on for the rest of its time.
    void setWakeup(int wakeFd, std::function<void()> onWake);

    ReadStatus read(std::string& bytes, int timeoutMs) override;
    bool live() const override { return true; }
    bool reportsAllKeys() const override { return reportsAllKeys_; }

private:
    int fd_;
    Charset charset_;
    bool reportsAllKeys_;
    std::string pending_;  // UTF-8 not handed out yet
    int wakeFd_ = -1;
    std::function<void()> onWake_;
};

}  // namespace shuntcalc
