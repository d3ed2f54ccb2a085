#pragma once
// Connects the console to the process's standard input and output: a real
// terminal (raw mode, colours, cursor, kitty keyboard flags) when they are
// terminals, plain-text pages and a byte stream otherwise.

#include <string>

namespace shuntcalc {

// Chooses and attaches the Display and the KeySource for fd 0 and fd 1, puts
// a terminal into raw mode and installs the handlers that restore it on
// every signal whose default ends the program (restore, then die by the same
// signal), on a crash (restore, then the signal goes on as before), and
// around a stop from outside (hand back, then take over again and redraw).
// A signal that was ignored when the program started (nohup) stays ignored.
// Started in the background, it first waits, stopped, for the foreground.
// Throws ProgramEnd (status 1, with the reason) and touches nothing when the
// locale's character set is one the program cannot work in, when the output
// is a terminal that cannot place its cursor (TERM=dumb), or when the
// program is a background job that nothing can bring to the foreground.
void openTerminal();

// Shows the frame as it now stands (the last page for non-terminal output),
// then gives the terminal back as it was: raw mode off, keyboard flags
// popped, attributes reset, the cursor visible in its old shape, standing
// where the program's cursor stands. Safe to call more than once.
void closeTerminal();

// Why the program's output could not be written (a full disk, a closed
// descriptor), as the message to show; empty when everything went out. Set
// by closeTerminal, whose own last writes count too.
const std::string& outputFailure();

}  // namespace shuntcalc
