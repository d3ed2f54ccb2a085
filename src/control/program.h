#pragma once

#include <optional>
#include <string>

#include "base/program_end.h"

namespace shuntcalc {

// How a run of the interactive program ended, for its main to pass on: the
// terminal's main to standard error and its exit status, the web's to the
// page, which says so under the screen.
struct ProgramOutcome {
    Ending ending = Ending::Escape;
    int status = 0;             // the exit status
    std::string message;        // for standard error; empty for none
    std::string faultText;      // the fault's text when ending is Fault
};

// The one run both mains make: opens the console's end with `openEnd`, runs
// the program on it and reports how it ended. Nothing gets past it: a
// break, keyboard input that ran out and an error inside the program come
// back in the outcome. The end is left open for the caller to close.
ProgramOutcome runToEnd(void (*openEnd)());

// The whole program on the attached console: the start-up dialog, then the
// main loop until the code entered last begins with ESC. A fault ends it
// through the fault exit; it returns in every case where the program ends
// normally or by a fault (exit code 0), with the fault's text when a fault
// ended it. A break or the end of non-terminal input arrives as ProgramEnd.
std::optional<std::string> runProgram();

// The start-up dialog alone: console set-up, the four prompts and the
// material code, and the material selection.
void startUp();

// Calculate, show, edit, until lastCode begins with ESC.
void mainLoop();

}  // namespace shuntcalc
