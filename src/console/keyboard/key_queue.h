#pragma once
// The key queue as the numeric prompt sees it: whole key values rather than
// the code strings of the raw readers, because the line editor needs the
// scan codes, Ctrl+Break and the keys the raw readers skip.

#include "console/keyboard/keys.h"

namespace shuntcalc {

// Takes the next key from the queue; presents the screen and waits when the
// queue is empty. Ends the program (ProgramEnd, status 1) when the keyboard
// input has ended and no key is left.
Key takeKey();

}  // namespace shuntcalc
