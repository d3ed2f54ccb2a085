#pragma once
// Connects the console to the browser page that hosts the program: its
// screen and its keyboard, always 80 x 25, always UTF-8. Nothing of the
// terminal end's detection applies there (the C library under the page
// calls every descriptor a terminal of no size).

#include <string>

namespace shuntcalc {

// How the program ended, for the line the page shows under the screen.
enum class Ending { Escape, Fault, Break, Error };

void openBrowser();

// Shows the last frame, gives the page's terminal back its ordinary
// settings as the terminal end does (the cursor shown at the start of the
// line below the last text), detaches the ends and tells the page that the
// program has ended with `status`, how, and `detail`: the fault's text or
// the error's message. The page keeps the screen.
void closeBrowser(int status, Ending ending, const std::string& detail);

}  // namespace shuntcalc
