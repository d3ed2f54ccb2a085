#pragma once
// The web end: connects the console to the web host, the JavaScript that
// runs the program in a browser, with its screen and its keyboard, always
// 80 x 25, always UTF-8. Nothing of the terminal end's detection applies
// there (the C library under the host calls every descriptor a terminal of
// no size).

#include <string>
#include <string_view>

#include "base/program_end.h"

namespace shuntcalc {

void openWebEnd();

// The results screen's rows as text (UTF-8, as the page's screen shows
// them), which the page copies for its Copy results.
void offerResults(std::string_view text);

// Shows the last frame, gives the host's terminal back its ordinary
// settings as the terminal end does (the cursor shown at the start of the
// line below the last text), detaches the ends and tells the host that the
// program has ended with `status`, how, and `detail`: the fault's text or
// the error's message. The host keeps the screen.
void closeWebEnd(int status, Ending ending, const std::string& detail);

}  // namespace shuntcalc
