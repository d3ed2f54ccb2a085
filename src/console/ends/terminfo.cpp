// The one place that asks the terminfo database, kept apart because
// <term.h> defines a macro for every capability name.
#include "console/ends/terminal_caps.h"

#include <string>

#if SHUNTCALC_HAVE_TINFO
#include <term.h>
#endif

namespace shuntcalc {

#if SHUNTCALC_HAVE_TINFO

bool terminfoAvailable() { return true; }

TerminfoEntry readTerminfo(std::string_view term) {
    TerminfoEntry entry;
    if (term.empty()) return entry;
    const std::string name(term);
    int status = 0;
    // No file descriptor: only the entry is read, the terminal is not looked
    // at. With a status to fill, a missing entry is reported rather than
    // printed.
    if (setupterm(name.c_str(), -1, &status) != 0 || status != 1) return entry;  // 0: OK
    entry.found = true;
    entry.backgroundColourErase = tigetflag("bce") > 0;
    const char* cup = tigetstr("cup");
    entry.cursorAddressing = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    return entry;
}

#else

// Built without libtinfo (a cross build without the target's copy): every
// terminal counts as one without an entry, which draws safely everywhere.
bool terminfoAvailable() { return false; }

TerminfoEntry readTerminfo(std::string_view) { return {}; }

#endif

}  // namespace shuntcalc
