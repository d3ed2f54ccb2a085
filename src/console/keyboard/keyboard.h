#pragma once
// The raw key readers over one key queue that keeps type-ahead.
// Code strings are byte strings in code page 866; a key without a character
// is the byte 0 (readKeys) or 0 followed by its scan code (pollKey).

#include <string>

#include "console/keyboard/key_source.h"

namespace shuntcalc {

std::string readKeys(int count);
std::string pollKey();
void waitKey();

void attachKeySource(KeySource* source);
// For the tests: the end-to-end driver hands its pseudo-terminal's keys to
// the source the program attached.
KeySource* attachedKeySource();
void discardQueuedKeys();

// The closing sequence after a break or a default error report: a line end,
// "Hit any key to return to system", a short pause, one unechoed key, a line
// end. Skipped when input or output is not a terminal.
void runClosingSequence();

// Back to the state at program start (empty queue, no source). For tests.
void resetKeyboard();

}  // namespace shuntcalc
