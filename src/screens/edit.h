#pragma once

namespace shuntcalc {

// Prints the menu of parameter codes below the results, reads a two-key
// code (or ESC alone) into lastCode without echo and acts on it: a material,
// one new value, or the credits box.
void editParameter();

}  // namespace shuntcalc
