// The one place that asks the terminfo database, through the system's
// libtinfo, so that the program sees a terminal exactly as every other
// program on the machine does: the same places searched in the same order,
// the same entries refused, release after release. Kept apart because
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
    // No file descriptor: only the entry is read, the terminal itself is not
    // looked at. With a status to fill, setupterm reports a missing entry
    // rather than printing it, and refuses a generic line type or a printing
    // terminal (status 0 and 1 with ERR): to the program those are terminals
    // without an entry.
    const int result = setupterm(name.c_str(), -1, &status);
    if (result == 0 && status == 1) {  // OK, with an entry
        entry.found = true;
        entry.backgroundColourErase = tigetflag("bce") > 0;
        const char* cup = tigetstr("cup");
        // Null: absent or cancelled; (char*)-1: not a string capability.
        entry.cursorAddressing = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    }
    // A refused entry may have been set up all the same.
    if (cur_term != nullptr) del_curterm(cur_term);
    return entry;
}

#else

// Built without libtinfo (the web page): every terminal counts as one
// without an entry, which draws safely everywhere.
bool terminfoAvailable() { return false; }

TerminfoEntry readTerminfo(std::string_view) { return {}; }

#endif

}  // namespace shuntcalc
