// Wires the program to the process's terminal (or to plain streams when
// input or output is redirected) and makes sure the terminal is given back
// in order on every way out. With arguments it is the command line instead.
#include <cstdio>
#include <exception>
#include <string>

#include "cli/command_line.h"
#include "base/program_end.h"
#include "console/ends/terminal.h"
#include "control/program.h"

int main(int argc, char* argv[]) {
    using namespace shuntcalc;
    // Any argument at all means the command line; without one the program
    // is the interactive calculator, untouched.
    if (argc > 1) return cli::runCommandLine(argc, argv);
    int status = 0;
    std::string message;
    try {
        openTerminal();
        runProgram();
    } catch (const ProgramEnd& end) {
        status = end.status;
        message = end.message;
    } catch (const std::exception& error) {
        status = kInternalErrorStatus;
        message = std::string("shuntcalc: internal error: ") + error.what();
    }
    closeTerminal();
    // Results that never reached their reader are a failure whatever the end.
    if (const std::string& failure = outputFailure(); !failure.empty() && failure != message) {
        if (status == 0) status = 1;
        message = message.empty() ? failure : message + "\n" + failure;
    }
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}
