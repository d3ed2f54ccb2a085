#pragma once
// Feeds a program's output into libvterm, either as libvterm itself
// behaves, with background-colour erase (bce), or as a terminal without bce
// (GNU screen's default, serial consoles, older emulators): there the cells
// that an erase blanks take the default background, whatever background is
// set. libvterm has no switch for that, so each erasing sequence is wrapped
// in a default background and the current one is set again after it.

#if SHUNTCALC_HAVE_VTERM

#include <vterm.h>

#include <string>
#include <string_view>

namespace shuntcalc::testing {

class VtermInput {
public:
    VtermInput(VTerm* vt, bool erasesInColour) : vt_(vt), erasesInColour_(erasesInColour) {}

    // Any cut: a sequence split between two calls is kept until it is whole.
    void write(std::string_view bytes);

private:
    void feed(std::string_view bytes);
    void feedErase(std::string_view sequence);

    VTerm* vt_;
    bool erasesInColour_;
    std::string pending_;  // an escape sequence whose end has not come yet
};

// The background now set in libvterm, as the SGR parameters that set it again.
std::string backgroundParameters(VTerm* vt);

}  // namespace shuntcalc::testing

#endif  // SHUNTCALC_HAVE_VTERM
