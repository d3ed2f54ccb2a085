#pragma once

#include <string>

namespace shuntcalc {

// A framed box of three credit lines below the menu; waits for a key press
// and then draws the results screen again.
void showCredits();

// The three credit texts (UTF-8), each exactly 15 characters ending in a blank.
std::string creditText(int index);

}  // namespace shuntcalc
