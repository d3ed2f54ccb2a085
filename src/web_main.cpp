// The program on the web end: the same program as on a terminal, wired to
// the web host's screen and keyboard. The host learns how it ended, to say
// so under the screen, where a terminal's user would see the shell come back.
#include <cstdio>

#include "console/ends/web.h"
#include "control/program.h"

int main() {
    using namespace shuntcalc;
    const ProgramOutcome outcome = runToEnd(openWebEnd);
    // The host's console stands in for standard error.
    if (!outcome.message.empty()) std::fprintf(stderr, "%s\n", outcome.message.c_str());
    closeWebEnd(outcome.status, outcome.ending, outcome.ending == Ending::Error ? outcome.message : outcome.faultText);
    return outcome.status;
}
