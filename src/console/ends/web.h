#pragma once
// The web end: connects the console to the web host, the JavaScript that
// runs the program in a browser, with its screen and its keyboard, always
// 80 x 25, always UTF-8. Nothing of the terminal end's detection applies
// there (the C library under the host calls every descriptor a terminal of
// no size).

namespace shuntcalc {

void openWebEnd();

// Shows the last frame, detaches the ends and tells the host that the
// program has ended with `status`; the host keeps the screen.
void closeWebEnd(int status);

}  // namespace shuntcalc
