#pragma once
// The program's screen in a browser page: the terminal presenter's own bytes
// (bce, the PC colours in 24 bits, UTF-8, 80 x 25) handed to the page, which
// feeds them to its terminal emulator, and the bell as the page's beep.

#include "console/ends/byte_sink.h"
#include "console/ends/tty_display.h"
#include "console/screen/display.h"

namespace shuntcalc {

class BrowserDisplay : public Display {
public:
    BrowserDisplay();

    void present(const Frame& frame) override { tty_.present(frame); }
    void aboutToClear(const Frame& frame) override { tty_.aboutToClear(frame); }
    void bell() override;
    bool isTerminal() const override { return true; }

    // The last frame, then the bytes with which the terminal end gives a
    // terminal back at the end, so that the page's cursor ends where the
    // terminal program's does.
    void finish(const Frame& frame);

private:
    class HostSink : public ByteSink {
    public:
        std::size_t write(std::string_view bytes) override;
    };

    HostSink sink_;
    TtyDisplay tty_;
};

}  // namespace shuntcalc
