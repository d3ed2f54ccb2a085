#pragma once

namespace shuntcalc {

// Clears the screen and draws the results of the last calculation from the
// parameter set, which it only reads. Leaves the cursor at the start of the
// row below the last line, where the edit menu follows.
void showResults();

}  // namespace shuntcalc
