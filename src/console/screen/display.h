#pragma once
// The output half of the console's seam to the outside. The console calls
// it; the terminal, the plain-text pages of a redirected output, the web
// end and the tests' recorders implement it.

#include "console/screen/frame.h"

namespace shuntcalc {

class Display {
public:
    virtual ~Display() = default;
    // Make what the user sees match the frame. Called before every wait for a
    // key and at the end of the program.
    virtual void present(const Frame& frame) = 0;
    // True when the user watches the screen live (a terminal, the web
    // end): the closing "Hit any key" pause is for them only.
    virtual bool isTerminal() const = 0;
    // The frame as it stands right before clearScreen wipes it. Only an end
    // that cannot redraw (pages of text) keeps it; a live screen shows the
    // cleared one at the next present.
    virtual void aboutToClear(const Frame&) {}
    // Where there is no one to hear it, a bell is nothing.
    virtual void bell() {}
};

}  // namespace shuntcalc
