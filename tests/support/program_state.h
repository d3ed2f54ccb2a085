#pragma once
// The program's state as at its start: a fresh parameter set, console,
// keyboard and fault exit, with a display and a key source of the test's
// own attached. The fixture of the dialog tests and the sample frames for
// the presenter's tests and benchmarks both start from here, so that a new
// piece of global state needs resetting in one place.

#include "screens/session.h"
#include "console/keyboard/key_source.h"
#include "console/keyboard/keyboard.h"
#include "console/screen/display.h"
#include "console/screen/screen.h"
#include "control/fault_exit.h"

namespace shuntcalc::testing {

inline void startProgramState(Display* display, KeySource* keys) {
    params = ParamSet{};
    resetConsole();
    resetKeyboard();
    resetFaultExit();
    attachDisplay(display);
    attachKeySource(keys);
}

// Detaches the test's display and key source, which the program must not
// reach once they are gone, and resets the rest again.
inline void endProgramState() {
    attachKeySource(nullptr);
    attachDisplay(nullptr);
    resetKeyboard();
    resetConsole();
    resetFaultExit();
}

}  // namespace shuntcalc::testing
