#pragma once

#include <string_view>

namespace shuntcalc {

// Writes the prompt (code page 866), lets the user type and edit one line and
// returns the number read from it; refuses a line that is no number with
// "Redo from start" and asks again. Ctrl+C or Ctrl+Break ends the program
// with "*Break*" (throws ProgramEnd after the closing sequence).
float promptNumber(std::string_view prompt);

}  // namespace shuntcalc
