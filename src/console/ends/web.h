#pragma once
// Connects the console to the browser page that hosts the program: its
// screen and its keyboard, always 80 x 25, always UTF-8. Nothing of the
// terminal end's detection applies there (the C library under the page
// calls every descriptor a terminal of no size).

namespace shuntcalc {

void openBrowser();

// Shows the last frame, detaches the ends and tells the page that the
// program has ended with `status`; the page keeps the screen.
void closeBrowser(int status);

}  // namespace shuntcalc
