#pragma once

#include <string_view>

namespace shuntcalc {

// The numeric prompt with its text given as readable UTF-8: what both the
// start-up dialog and the edit dialog ask with.
float ask(std::string_view utf8Prompt);

}  // namespace shuntcalc
