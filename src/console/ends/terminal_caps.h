#pragma once
// What the terminal on the output can do, as far as drawing the screen is
// concerned: learnt once when the terminal is opened, from its terminfo entry
// and the environment, and handed to the presenter as a plain value.

#include <string_view>

namespace shuntcalc {

enum class ColourDepth {
    Palette16,  // the terminal's own 16 colours: they look as its palette says
    Rgb24,      // the PC's 16 colours given as 24-bit values: they look as designed
    None,       // no colour at all (NO_COLOR): the terminal's own, the layout as it is
};

struct TerminalCaps {
    // Background-colour erase (bce): erased cells take the current
    // background. Without it they take the terminal's default one, so blank
    // cells have to be written as blanks in their colour.
    bool erasesInColour = false;
    ColourDepth colours = ColourDepth::Palette16;
};

// The few facts of a terminfo entry that matter here.
struct TerminfoEntry {
    bool found = false;             // false: no entry for the name, or no terminfo at all
    bool backgroundColourErase = false;
    bool cursorAddressing = false;  // cup: the cursor can be put at a row and column
};

// The terminfo entry for the terminal name. Without terminfo support in the
// build every name counts as unknown.
TerminfoEntry readTerminfo(std::string_view term);
bool terminfoAvailable();

// False for a terminal that is known to be unable to place its cursor
// (TERM=dumb, or an entry without cup): the screen cannot be drawn there.
// A terminal without a terminfo entry, or with no TERM at all, gets the
// benefit of the doubt: the program draws with the xterm sequences every
// emulator in use understands.
bool canPositionCursor(std::string_view term, const TerminfoEntry& entry);

// The presenter's capabilities: bce only where the entry says so, 24-bit
// colours where COLORTERM announces them ("truecolor", "24bit"), none at
// all where NO_COLOR is set and not empty (https://no-color.org), and
// SHUNTCALC_COLORS ("16", "24bit"), the program's own setting, overriding
// either. Null pointers stand for unset variables.
TerminalCaps chooseTerminalCaps(const TerminfoEntry& entry, const char* colorterm, const char* colorsOverride,
                                const char* noColor = nullptr);

// The line written to standard error when the screen cannot be drawn.
inline constexpr std::string_view kNeedsCursorMessage =
    "shuntcalc needs a terminal that can position its cursor; keys and screens can be piped instead "
    "(plain-text mode: shuntcalc < keys.txt > screens.txt)";

}  // namespace shuntcalc
