#pragma once
// The program's screen on the web end: the terminal presenter's bytes (bce,
// the PC colours in 24 bits, UTF-8, 80 x 25) handed to the web host, which
// feeds them to its terminal emulator, and the bell as the host's beep.

#include "console/ends/byte_sink.h"
#include "console/ends/presenter.h"
#include "console/screen/display.h"

namespace shuntcalc {

class WebDisplay : public Display {
public:
    WebDisplay();

    void present(const Frame& frame) override { presenter_.present(frame); }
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
    Presenter presenter_;
};

}  // namespace shuntcalc
