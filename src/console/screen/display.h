#pragma once
// The output half of the terminal seam. The console calls it; the real
// terminal, the plain-text page writer and the tests' recorder implement it.

#include "console/screen/frame.h"

namespace shuntcalc {

class Display {
public:
    virtual ~Display() = default;
    // Make what the user sees match the frame. Called before every wait for a
    // key and at the end of the program.
    virtual void present(const Frame& frame) = 0;
    // The frame as it stands right before clearScreen wipes it.
    virtual void aboutToClear(const Frame& frame) = 0;
    virtual void bell() = 0;
    // True when output goes to a real terminal (the closing sequence runs only then).
    virtual bool isTerminal() const = 0;
};

}  // namespace shuntcalc
