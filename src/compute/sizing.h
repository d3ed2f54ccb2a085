#pragma once

#include "base/params.h"

namespace shuntcalc {

// Derives the dependent quantities of the shunt in the global parameter set,
// in one of four cases chosen by lastCode and hh. Throws Fault at the first
// operation that faults; fields stored before it keep their new values.
// sizingProgress() tells afterwards which case ran and, after a fault, in
// which step.
void computeSizing();

// The four calculations, as the edit codes choose them.
enum class SizingCase {
    DiameterGiven,  // code dh: round wire of that diameter; the overheating follows
    WidthGiven,     // code wh: strip of that width and thickness; the overheating follows
    RoundWire,      // round wire designed for the overheating
    Strip,          // strip of the thickness designed for the overheating
};

// The case computeSizing takes for the parameter set as it stands.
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

// The case and step of the latest computeSizing, as it left them.
const SizingProgress& sizingProgress();

namespace detail {

// The strip design's two steps around its one local value, apart so that
// each can be checked on its own: the right-hand side C of r * (r + 1) = C,
// from ro, hh, th and ih of the parameter set, stored as a single; and the
// width-to-thickness ratio r for a given C.
float stripRatioTerm();
float stripWidthRatio(float ratioTerm);

}  // namespace detail

}  // namespace shuntcalc
