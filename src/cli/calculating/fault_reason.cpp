/*
 * Turns the fault number of a stopped calculation, and the step it stopped at, into words for the
 * error message. The caller joins two independent lookups: stepName supplies the quantity and
 * faultReason the cause. A zero divisor is traced afterwards by testing the inputs, while a
 * negative root is explained from the case alone. The tests therefore have to follow the divisors
 * and roots of the sizing formulas, and change with them.
 */
#include "cli/calculating/fault_reason.h"

#include "base/fault.h"
#include "cli/reading/value_reading.h"
#include "compute/figure_table.h"

namespace shuntcalc::cli {

namespace {

// Why a divisor of the failing step is 0, or nothing when none of the
// inputs explains it (a value that came out as 0 on the way).
std::string zeroDivisor(SizingCase sizingCase, SizingStep failed, const ParamSet& p) {
    switch (failed) {
    case SizingStep::Diameter:
    case SizingStep::WidthRatio:
    case SizingStep::Width:
        // A size derived from the overheating is explained by a zero there; with a given width the
        // thickness is tested instead.
        if ((sizingCase == SizingCase::RoundWire || sizingCase == SizingCase::Strip) && p.th == 0.0f)
            return "the overheating is 0";
        if (sizingCase == SizingCase::WidthGiven && p.hh == 0.0f) return "the thickness is 0";
        return {};
    case SizingStep::Surface:
        return p.th == 0.0f ? "the overheating is 0" : std::string{};
    case SizingStep::Length:
        if (sizingCase == SizingCase::DiameterGiven || sizingCase == SizingCase::WidthGiven)
            return p.ro == 0.0f ? "the resistivity is 0" : std::string{};
        if (sizingCase == SizingCase::RoundWire) {
            // The length divides by the diameter, which a zero resistivity or
            // current makes 0.
            if (p.ro == 0.0f) return "the resistivity is 0, so the diameter comes out as 0";
            if (p.ih == 0.0f) return "the current is 0, so the diameter comes out as 0";
            // Neither input is 0 here, so the diameter itself became 0 on the way and no single
            // input can be named.
            return "the diameter comes out as 0";
        }
        return {};
    // The tests run from the given dimensions to the resistance, and the first zero found is the
    // one named, even when several inputs are 0.
    case SizingStep::Overheating:
        // The overheating divides by the cooling surface.
        if (sizingCase == SizingCase::DiameterGiven && p.dh == 0.0f) return "the diameter is 0";
        if (sizingCase == SizingCase::WidthGiven && p.hh == 0.0f) return "the thickness is 0";
        if (sizingCase == SizingCase::WidthGiven && p.wh == 0.0f) return "the width is 0";
        if (p.rh == 0.0f) return "the resistance is 0, so the length comes out as 0";
        // Both dimensions are nonzero by now, so this catches opposite signs: a width of 2 and a
        // thickness of -2 add up to 0.
        if (sizingCase == SizingCase::WidthGiven && p.wh + p.hh == 0.0f) return "the width and the thickness add up to 0";
        return "the cooling surface comes out as 0";
    case SizingStep::CrossSection:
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

const std::string kBeyondRange = "the result is " + std::string(kBeyondSingleRange);

}  // namespace

std::string_view stepName(SizingCase sizingCase, SizingStep step) {
    switch (step) {
    case SizingStep::Diameter: return figureRow(FigureId::Diameter).faultName;
    case SizingStep::WidthRatio:
        if (sizingCase == SizingCase::Strip) return figureRow(FigureId::Width).faultName;
        return "the width-to-thickness ratio";
    case SizingStep::Width: return figureRow(FigureId::Width).faultName;
    case SizingStep::CrossSection: return figureRow(FigureId::CrossSection).faultName;
    case SizingStep::Length: return figureRow(FigureId::Length).faultName;
    case SizingStep::Surface: return figureRow(FigureId::Surface).faultName;
    case SizingStep::Overheating: return figureRow(FigureId::Overheating).faultName;
    }
    return "";
}

std::string faultReason(SizingCase sizingCase, SizingStep failed, const ParamSet& inputs, int faultNumber) {
    // A root fault has no divisor to look for, so it is settled before the inputs are tested.
    if (faultNumber == kIllegalFunctionCall) return negativeRoot(sizingCase);
    // Looked up before the fault number is told apart, because a division by zero and an overflow
    // both depend on it. An empty result gives the first a general wording and leaves the second
    // as a plain range overflow.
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
