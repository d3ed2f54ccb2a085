#pragma once

#include <functional>

namespace shuntcalc::cli {

// The program run with arguments: options, formats and batch runs, never
// the interactive screens. Returns the exit status: 0 success; 1 the work
// could not be done (a calculation fault, a failed batch row, a batch file
// that cannot be opened or read, a failed write, memory that ran out), with
// the reason on standard error; 2 a usage error only, the command line
// itself wrong; 70 an internal error (an exception nothing expected).
int runCommandLine(int argc, char* argv[]);

// The body's status, or the end of an exception that reaches it: memory
// that ran out ("shuntcalc: out of memory", status 1, written without
// allocating) or anything else ("shuntcalc: internal error: WHAT", 70).
int runGuarded(const std::function<int()>& body);

}  // namespace shuntcalc::cli
