#pragma once
// The two kernels of the power, on 128-bit binary fractions: the base-2
// logarithm of a significand and 2 to the power of a fraction. 128 bits carry
// twice the 64 of the result and then some, so that the final rounding of
// x^y to 64 bits comes out as if from the exact value except in cases far
// too rare to meet (the error bounds below, against a rounding boundary
// 2^-65 wide).

#include <cstdint>

#include "compute/uint128.h"

namespace shuntcalc::detail {

// log2(significand / 2^63) * 2^128, truncated, for a significand with its top
// bit set: the logarithm of a value from 1 to 2, a fraction from 0 to 1.
// Within kLog2Error units of the exact value.
UInt128 log2Fraction(std::uint64_t significand);
inline constexpr std::uint64_t kLog2Error = 16;

// 2^(fraction / 2^128) - 1 as a fraction of 2^128, within kExp2Error units of
// the exact value. reachedTwo: the approximation came to 2 or more, possible
// only for a fraction within a few units of 1, where the value rounds to 2.
struct Exp2Fraction {
    UInt128 excess;
    bool reachedTwo = false;
};
Exp2Fraction exp2Fraction(UInt128 fraction);
inline constexpr std::uint64_t kExp2Error = 16;

}  // namespace shuntcalc::detail
