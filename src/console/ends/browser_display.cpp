#include "console/ends/browser_display.h"

#include "console/ends/browser_host.h"

namespace shuntcalc {

// The page's emulator erases in the current background and takes 24-bit
// colours, so the screen goes out as designed and in the fewest bytes.
BrowserDisplay::BrowserDisplay() : tty_(sink_, TerminalCaps{true, ColourDepth::Rgb24}) {}

std::size_t BrowserDisplay::HostSink::write(std::string_view bytes) {
    host::write(bytes);
    return bytes.size();
}

void BrowserDisplay::finish(const Frame& frame) {
    tty_.present(frame);
    tty_.write(tty_.restoreBytes());
}

void BrowserDisplay::bell() { host::bell(); }

}  // namespace shuntcalc
