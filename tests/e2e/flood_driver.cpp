// A small program that redraws the whole screen through the real terminal
// seam without end, every cell changing each time, until a signal ends it:
// with nobody reading, it soon waits in the middle of a frame, for the
// end-to-end tests of the way out after a signal.
//   flood_driver   rows 1 to 24 filled with one letter, the next letter and
//                  colour at every frame
#include <string>

#include "console/ends/terminal.h"
#include "console/screen/cp866.h"
#include "console/screen/screen.h"

using namespace shuntcalc;

int main() {
    openTerminal();
    setTextMode();
    setColor(14, 1);
    const std::string letters = cp866("ЖЩФЮ");
    for (unsigned frame = 0;; ++frame) {
        clearScreen();
        setColor(static_cast<int>(10 + frame % 5));
        // 24 full rows: the last letter leaves the cursor in the pending-wrap
        // state of row 24, so nothing scrolls.
        printText(std::string(static_cast<std::size_t>(kCols * kWindowRows), letters[frame % letters.size()]));
        presentScreen();
    }
}
