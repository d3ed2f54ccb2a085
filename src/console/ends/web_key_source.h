#pragma once
// Keys typed on the web end, which the host reports as a kitty terminal
// does with every keyboard flag pushed: a live keyboard whose Esc needs no
// timeout and whose modifier keys alone are seen.

#include <string>

#include "console/keyboard/key_source.h"

namespace shuntcalc {

class WebKeySource : public KeySource {
public:
    ReadStatus read(std::string& bytes, int timeoutMs) override;
    bool live() const override { return true; }
    bool reportsAllKeys() const override { return true; }
    // Waits on the host too, so that the host goes on running meanwhile;
    // keys typed in the pause are kept for the next read.
    void pause(int ms) override;

private:
    std::string pending_;  // keys that came during a pause
};

}  // namespace shuntcalc
