#pragma once

#include <optional>
#include <string>

#include "base/program_end.h"
#include "console/screen/frame.h"

namespace shuntcalc {

// Told each time the main loop has drawn the results, with the frame that
// shows them (see resultsText), before the edit menu goes below them: for
// an end that offers the results apart from the screen.
using ResultsListener = void (*)(const Frame& frame);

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
ProgramOutcome runToEnd(void (*openEnd)(), ResultsListener resultsShown = nullptr);

// The whole program on the attached console: the start-up dialog, then the
// main loop until the code entered last begins with ESC. A fault ends it
// through the fault exit; it returns in every case where the program ends
// normally or by a fault (exit code 0), with the fault's text when a fault
// ended it. A break or the end of non-terminal input arrives as ProgramEnd.
std::optional<std::string> runProgram(ResultsListener resultsShown = nullptr);

// The start-up dialog alone: console set-up, the four prompts and the
// material code, and the material selection.
void startUp();

// Calculate, show, edit, until lastCode begins with ESC.
void mainLoop(ResultsListener resultsShown = nullptr);

}  // namespace shuntcalc
