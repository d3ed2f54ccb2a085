#pragma once
// Why a calculation stopped, in words a user understands. The arithmetic
// only knows its fault numbers; which input made a divisor 0 or a root
// negative is told from the inputs and the quantity whose step failed.

#include <string>
#include <string_view>

#include "cli/case_selection.h"
#include "base/params.h"

namespace shuntcalc::cli {

// The quantity the failing step computes, as the message names it.
enum class Quantity {
    Diameter,
    Width,
    WidthRatio,
    Length,
    CrossSection,
    Surface,
    Overheating,
    TemperatureError,
    Power,
    VoltageDrop,
    CurrentDensity,
    Mass,
};

std::string_view quantityName(Quantity quantity);

// "the overheating is 0 (division by zero)". `inputs` is the parameter set
// as it was before the calculation.
std::string faultReason(SizingCase sizingCase, Quantity failed, const ParamSet& inputs, int faultNumber);

// For round3 of a value too close to 0 to be scaled.
std::string roundingReason();

}  // namespace shuntcalc::cli
