#include "cli/fault_reason.h"

#include "base/fault.h"

namespace shuntcalc::cli {

namespace {

// Why a divisor of the failing step is 0, or nothing when none of the
// inputs explains it (a value that came out as 0 on the way).
std::string zeroDivisor(SizingCase sizingCase, Quantity failed, const ParamSet& p) {
    switch (failed) {
    case Quantity::Diameter:
    case Quantity::Width:
    case Quantity::WidthRatio:
        if ((sizingCase == SizingCase::RoundWire || sizingCase == SizingCase::Strip) && p.th == 0.0f)
            return "the overheating is 0";
        if (sizingCase == SizingCase::WidthGiven && p.hh == 0.0f) return "the thickness is 0";
        return {};
    case Quantity::Surface:
        return p.th == 0.0f ? "the overheating is 0" : std::string{};
    case Quantity::Length:
        if (sizingCase == SizingCase::DiameterGiven || sizingCase == SizingCase::WidthGiven)
            return p.ro == 0.0f ? "the resistivity is 0" : std::string{};
        if (sizingCase == SizingCase::RoundWire) {
            // The length divides by the diameter, which a zero resistivity or
            // current makes 0.
            if (p.ro == 0.0f) return "the resistivity is 0, so the diameter comes out as 0";
            if (p.ih == 0.0f) return "the current is 0, so the diameter comes out as 0";
            return "the diameter comes out as 0";
        }
        return {};
    case Quantity::Overheating:
        // The overheating divides by the cooling surface.
        if (sizingCase == SizingCase::DiameterGiven && p.dh == 0.0f) return "the diameter is 0";
        if (sizingCase == SizingCase::WidthGiven && p.hh == 0.0f) return "the thickness is 0";
        if (sizingCase == SizingCase::WidthGiven && p.wh == 0.0f) return "the width is 0";
        if (p.rh == 0.0f) return "the resistance is 0, so the length comes out as 0";
        if (sizingCase == SizingCase::WidthGiven && p.wh + p.hh == 0.0f) return "the width and the thickness add up to 0";
        return "the cooling surface comes out as 0";
    case Quantity::CrossSection:
    case Quantity::TemperatureError:
    // formed after the calculation, with messages of their own
    case Quantity::Power:
    case Quantity::VoltageDrop:
    case Quantity::CurrentDensity:
    case Quantity::Mass:
        return {};
    }
    return {};
}

std::string negativeRoot(SizingCase sizingCase) {
    if (sizingCase == SizingCase::RoundWire)
        return "the resistivity and the overheating differ in sign (cube root of a negative number)";
    if (sizingCase == SizingCase::Strip)
        return "a negative thickness, resistivity or overheating leaves the strip equation without a solution "
               "(square root of a negative number)";
    return "(square root of a negative number)";
}

const std::string kBeyondRange = "the result is beyond the single-precision range, about 3.4E+38 (overflow)";

}  // namespace

std::string_view quantityName(Quantity quantity) {
    switch (quantity) {
    case Quantity::Diameter: return "the diameter";
    case Quantity::Width: return "the width";
    case Quantity::WidthRatio: return "the width-to-thickness ratio";
    case Quantity::Length: return "the length";
    case Quantity::CrossSection: return "the cross-section";
    case Quantity::Surface: return "the cooling surface";
    case Quantity::Overheating: return "the overheating";
    case Quantity::TemperatureError: return "the temperature error";
    case Quantity::Power: return "the power";
    case Quantity::VoltageDrop: return "the voltage drop";
    case Quantity::CurrentDensity: return "the current density";
    case Quantity::Mass: return "the mass";
    }
    return "";
}

std::string faultReason(SizingCase sizingCase, Quantity failed, const ParamSet& inputs, int faultNumber) {
    if (faultNumber == kIllegalFunctionCall) return negativeRoot(sizingCase);
    const std::string zero = zeroDivisor(sizingCase, failed, inputs);
    if (faultNumber == kDivisionByZero) return (zero.empty() ? "a divisor is 0" : zero) + " (division by zero)";
    // The arithmetic reports 0 / 0, the invalid operation, as an overflow.
    if (faultNumber == kOverflow && !zero.empty()) return zero + ", and so is the value divided by it (0 divided by 0)";
    if (faultNumber == kOverflow) return kBeyondRange;
    return std::string("(") + faultText(faultNumber) + ")";
}

std::string roundingReason() {
    return "it is too close to 0 to be rounded to three digits, below 1.0000006E-36 (overflow)";
}

}  // namespace shuntcalc::cli
