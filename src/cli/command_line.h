#pragma once

namespace shuntcalc::cli {

// The program run with arguments: options, formats and batch runs, never
// the interactive screens. Returns the exit status: 0 success, 1 a
// calculation that cannot be carried out or a batch that had a failed row,
// 2 a usage error.
int runCommandLine(int argc, char* argv[]);

}  // namespace shuntcalc::cli
