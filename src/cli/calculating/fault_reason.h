#pragma once
// Why a calculation stopped, in words a user understands. The arithmetic
// only knows its fault numbers; which input made a divisor 0 or a root
// negative is told from the inputs and the quantity whose step failed.

#include <string>
#include <string_view>

#include "base/params.h"
#include "cli/reading/case_selection.h"
#include "compute/sizing.h"

namespace shuntcalc::cli {

// What the failing step computes, as the messages name it: "the diameter".
// The strip design finds its width-to-thickness ratio only on the way to
// the width, so that is what it names.
std::string_view stepName(SizingCase sizingCase, SizingStep step);

// "the overheating is 0 (division by zero)". `inputs` is the parameter set
// as it was before the calculation.
std::string faultReason(SizingCase sizingCase, SizingStep failed, const ParamSet& inputs, int faultNumber);


// For round3 of a value too close to 0 to be scaled.
std::string roundingReason();

}  // namespace shuntcalc::cli
