#pragma once
// The interactive program's own state: the one parameter set that the
// start-up, the results screen, the edit dialog and the main loop read and
// write directly, field by field, from the program's start to its end.

#include "base/params.h"

namespace shuntcalc {

extern ParamSet params;

// The calculation on that set, in the case its codes choose: the derived
// fields take their new values, and a fault is thrown on to the fault exit
// with the fields of the steps before it stored, as the main loop expects.
void computeSizing();

}  // namespace shuntcalc
