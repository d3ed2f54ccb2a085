#include "console/ends/terminal_caps.h"

#include <cstring>

namespace shuntcalc {

namespace {

bool equals(const char* value, const char* wanted) { return value != nullptr && std::strcmp(value, wanted) == 0; }

}  // namespace

bool canPositionCursor(std::string_view term, const TerminfoEntry& entry) {
    // Named so even without terminfo: it is what editors' shells, CI logs and
    // serial consoles set to ask for no control sequences at all.
    if (term == "dumb") return false;
    return !entry.found || entry.cursorAddressing;
}

TerminalCaps chooseTerminalCaps(const TerminfoEntry& entry, const char* colorterm, const char* colorsOverride,
                                const char* noColor) {
    TerminalCaps caps;
    // Unknown terminals get the blanks written out: a few hundred bytes more
    // per full screen, against a screen left in the default colours.
    caps.erasesInColour = entry.found && entry.backgroundColourErase;
    if (equals(colorsOverride, "16")) {
        caps.colours = ColourDepth::Palette16;
    } else if (equals(colorsOverride, "24bit")) {
        caps.colours = ColourDepth::Rgb24;
    } else if (noColor != nullptr && *noColor != '\0') {
        caps.colours = ColourDepth::None;
    } else if (equals(colorterm, "truecolor") || equals(colorterm, "24bit")) {
        caps.colours = ColourDepth::Rgb24;
    }
    return caps;
}

}  // namespace shuntcalc
