#pragma once

#include <string>

namespace shuntcalc {

// The console's one number format: sign position, at most seven significant
// digits, fixed or E notation, one trailing blank.
std::string formatNumber(float value);
// formatNumber placed as one item and written at the cursor.
void printNumber(float value);

}  // namespace shuntcalc
