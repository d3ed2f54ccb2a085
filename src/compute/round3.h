#pragma once

namespace shuntcalc {

// The value rounded to three significant digits for display, computed in
// single precision; throws Fault(6) when a tiny value cannot be scaled.
float round3(float value);

}  // namespace shuntcalc
