#include "console/ends/web_display.h"

#include "console/ends/web_host.h"
#include "console/ends/charset.h"

namespace shuntcalc {

// The host's emulator erases in the current background and takes 24-bit
// colours, so the screen goes out as designed and in the fewest bytes.
WebDisplay::WebDisplay() : presenter_(sink_, utf8GlyphBytes(), TerminalCaps{true, ColourDepth::Rgb24}) {}

std::size_t WebDisplay::HostSink::write(std::string_view bytes) {
    host::write(bytes);
    return bytes.size();
}

void WebDisplay::finish(const Frame& frame) {
    presenter_.present(frame);
    sink_.write(presenter_.closingBytes());
}

void WebDisplay::bell() { host::bell(); }

}  // namespace shuntcalc
