#pragma once

namespace shuntcalc {

// Derives the dependent quantities of the shunt in the global parameter set,
// in one of four cases chosen by lastCode and hh. Throws Fault at the first
// operation that faults; fields stored before it keep their new values.
void computeSizing();

namespace detail {

// The strip design's two steps around its one local value, apart so that
// each can be checked on its own: the right-hand side C of r * (r + 1) = C,
// from ro, hh, th and ih of the parameter set, stored as a single; and the
// width-to-thickness ratio r for a given C.
float stripRatioTerm();
float stripWidthRatio(float ratioTerm);

}  // namespace detail

}  // namespace shuntcalc
