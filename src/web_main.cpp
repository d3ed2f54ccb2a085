// The program on the web end: the same program as on a terminal, wired to
// the web host's screen and keyboard. The host learns how it ended.
#include <cstdio>
#include <exception>
#include <string>

#include "console/ends/web.h"
#include "base/program_end.h"
#include "control/program.h"

int main() {
    using namespace shuntcalc;
    int status = 0;
    std::string message;
    openWebEnd();
    try {
        runProgram();
    } catch (const ProgramEnd& end) {
        status = end.status;
        message = end.message;
    } catch (const std::exception& error) {
        status = 70;
        message = std::string("shuntcalc: internal error: ") + error.what();
    } catch (...) {
        // Nothing may end the program without the host hearing of it: it
        // would wait for the program for ever.
        status = 70;
        message = "shuntcalc: internal error";
    }
    // The host's console stands in for standard error.
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    closeWebEnd(status);
    return status;
}
