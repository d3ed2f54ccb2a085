#pragma once

namespace shuntcalc {

// Derives the dependent quantities of the shunt in the global parameter set,
// in one of four cases chosen by lastCode and hh. Throws Fault at the first
// operation that faults; fields stored before it keep their new values.
void computeSizing();

}  // namespace shuntcalc
