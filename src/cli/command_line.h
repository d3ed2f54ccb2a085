#pragma once

namespace shuntcalc::cli {

// The program run with arguments: options, formats and batch runs, never
// the interactive screens. Returns the exit status: 0 success; 1 the work
// could not be done (a calculation fault, a failed batch row, a batch file
// that cannot be opened or read, a failed write), with the reason on
// standard error; 2 a usage error only, the command line itself wrong.
int runCommandLine(int argc, char* argv[]);

}  // namespace shuntcalc::cli
