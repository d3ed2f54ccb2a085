#pragma once

#include <optional>

#include "base/fault.h"
#include "base/params.h"

namespace shuntcalc {

// The four calculations, as the edit codes choose them.
enum class SizingCase {
    DiameterGiven,  // code dh: round wire of that diameter; the overheating follows
    WidthGiven,     // code wh: strip of that width and thickness; the overheating follows
    RoundWire,      // round wire designed for the overheating
    Strip,          // strip of the thickness designed for the overheating
};

// The case the interactive program takes for its parameter set: the code
// entered last (dh, wh) and otherwise the thickness (0, of either sign,
// means round wire).
SizingCase sizingCaseFor(const ParamSet& p);

// A step of a case: the quantity it computes and stores. The strip design
// forms the width-to-thickness ratio in two steps of its own (the right-hand
// side of its equation, then the root), both counted as WidthRatio.
enum class SizingStep { Diameter, WidthRatio, Width, CrossSection, Length, Surface, Overheating };

struct SizingProgress {
    SizingCase sizingCase = SizingCase::RoundWire;
    SizingStep step = SizingStep::Diameter;  // the step under way, or the last one
    bool complete = false;                   // false after a fault: `step` faulted
};

// What one calculation left behind: every field as it stands afterwards
// (after a fault, the fields of the steps before it hold their new values
// and the failing step's field its old one), how far the case got, and
// the fault that stopped it, if any.
struct SizingResult {
    ParamSet params;
    SizingProgress progress;
    std::optional<Fault> fault;
};

// Derives the dependent quantities of the shunt from `given` in the case
// asked for. Reads and writes nothing but its argument and its result, so
// that the interactive program, the command line and the page can each
// keep their own parameter set.
SizingResult sizeShunt(const ParamSet& given, SizingCase sizingCase);

namespace detail {

// The strip design's two steps around its one local value, apart so that
// each can be checked on its own: the right-hand side C of r * (r + 1) = C,
// from ro, hh, th and ih, stored as a single; and the width-to-thickness
// ratio r for a given C.
float stripRatioTerm(const ParamSet& p);
float stripWidthRatio(float ratioTerm);

}  // namespace detail

}  // namespace shuntcalc
