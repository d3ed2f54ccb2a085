#pragma once
// computeSizing against the same formulas on the x87 (x86 only): how often a
// stored single differs, and how close to a single rounding boundary the
// extended value was at the first store where they part.

#include "operand_draws.h"

namespace shuntcalc::check {

struct SizingFigures {
    long samples = 0;
    long differing = 0;         // samples with any stored single or fault that differs
    long differingStores = 0;   // stored singles that differ, the follow-on ones included
    long notAdjacent = 0;       // first differences that are more than one single apart
    long farFromBoundary = 0;   // first differences farther than kBoundaryUnits from a boundary
    double largestDistance = 0;  // extended units from the boundary, largest seen
};

// Extended units of the last place from a single rounding boundary within
// which the two arithmetics may round a store apart.
inline constexpr double kBoundaryUnits = 8;

// caseLetter 'A' to 'D'; count random input sets of that case, plus the
// reference calculation of the case.
SizingFigures compareSizing(char caseLetter, long count, OperandDraws& draws);

}  // namespace shuntcalc::check
