#pragma once
// Operands for the reference check, drawn to meet the hard cases of each
// operation as well as the plain ones: ties and near ties of the rounding,
// carries into a new binade, cancellation, sticky bits far below the result,
// zeros, and singles from all over their range.

#include <cstdint>
#include <random>
#include <utility>

#include "compute/extended_type.h"

namespace shuntcalc::check {

class OperandDraws {
public:
    explicit OperandDraws(std::uint64_t seed) : engine_(seed) {}

    using Pair = std::pair<Extended, Extended>;
    // The index chooses the kind of draw, so that every kind comes round.
    Pair sum(long index);
    Pair product(long index);
    Pair quotient(long index);
    Extended radicand(long index);
    Extended powerBase(long index, int exponentKind);
    Extended toRound(long index);  // for the rounding to single

    std::uint64_t bits() { return engine_(); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    bool coin() { return (engine_() & 1) != 0; }
    std::uint64_t significand() { return engine_() | (std::uint64_t{1} << 63); }
    Extended extended(int lowExponent, int highExponent);
    // Any finite single, subnormals and zeros of both signs included.
    Extended anySingle();

private:
    std::mt19937_64 engine_;
};

}  // namespace shuntcalc::check
