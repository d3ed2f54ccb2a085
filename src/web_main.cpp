// The program on the web end: the same program as on a terminal, wired to
// the web host's screen and keyboard. The host learns how it ended, to say
// so under the screen, where a terminal's user would see the shell come back,
// and gets the results as text, for its Copy results.
#include <array>
#include <cstdio>
#include <string>

#include "console/ends/charset.h"
#include "console/ends/web.h"
#include "control/program.h"
#include "screens/results_text.h"

namespace {

// In the glyphs the page's screen shows them in.
void offerResultsOf(const shuntcalc::Frame& frame) {
    static const std::array<std::string, 256> glyphs = shuntcalc::utf8GlyphBytes();
    shuntcalc::offerResults(shuntcalc::resultsText(frame, glyphs));
}

}  // namespace

int main() {
    using namespace shuntcalc;
    const ProgramOutcome outcome = runToEnd(openWebEnd, offerResultsOf);
    // The host's console stands in for standard error.
    if (!outcome.message.empty()) std::fprintf(stderr, "%s\n", outcome.message.c_str());
    closeWebEnd(outcome.status, outcome.ending, outcome.ending == Ending::Error ? outcome.message : outcome.faultText);
    return outcome.status;
}
