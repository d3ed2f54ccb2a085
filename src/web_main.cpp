// The program on the web end: the same program as on a terminal, wired to
// the web host's screen and keyboard. The host learns how it ended, to say
// so under the screen, where a terminal's user would see the shell come back.
#include <cstdio>
#include <exception>
#include <string>

#include "base/fault.h"
#include "base/program_end.h"
#include "console/ends/web.h"
#include "control/fault_exit.h"
#include "control/program.h"

int main() {
    using namespace shuntcalc;
    int status = 0;
    Ending ending = Ending::Escape;
    std::string detail;
    std::string message;
    openWebEnd();
    try {
        // runProgram's own two steps and its routing of a fault, taken apart
        // here only to learn which fault it was: the fault exit clears the
        // screen and says nothing, so the page has to.
        try {
            startUp();
            mainLoop();
        } catch (const Fault& fault) {
            ending = Ending::Fault;
            detail = fault.what();
            routeFault(fault);
        }
    } catch (const ProgramEnd& end) {
        status = end.status;
        message = end.message;
        // A break at a prompt is the one end with neither a failure nor a message.
        ending = status == 0 && message.empty() ? Ending::Break : Ending::Error;
    } catch (const std::exception& error) {
        status = 70;
        message = std::string("shuntcalc: internal error: ") + error.what();
        ending = Ending::Error;
    } catch (...) {
        // Nothing may end the program without the host hearing of it: it
        // would wait for the program for ever.
        status = 70;
        message = "shuntcalc: internal error";
        ending = Ending::Error;
    }
    // The host's console stands in for standard error.
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    closeWebEnd(status, ending, ending == Ending::Error ? message : detail);
    return status;
}
