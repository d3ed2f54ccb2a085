#pragma once

namespace shuntcalc {

// The whole program on the attached console: the start-up dialog, then the
// main loop until the code entered last begins with ESC. A fault ends it
// through the fault exit; it returns in every case where the program ends
// normally or by a fault (exit code 0). A break or the end of non-terminal
// input arrives as ProgramEnd.
void runProgram();

// The start-up dialog alone: console set-up, the four prompts and the
// material code, and the material selection.
void startUp();

// Calculate, show, edit, until lastCode begins with ESC.
void mainLoop();

}  // namespace shuntcalc
