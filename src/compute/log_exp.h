#pragma once
// The two kernels of the power, on 128-bit binary fractions: the base-2
// logarithm of a significand and 2 to the power of a fraction. 128 bits carry
// twice the 64 of the result and then some, so that the final rounding of
// x^y to 64 bits comes out as if from the exact value except in cases far
// too rare to meet (the error bounds below, against a rounding boundary
// 2^-65 wide).
//
// Each kernel takes two steps through tables of 256 entries before a short
// series: the logarithm multiplies its argument by two exact reciprocals of
// a few bits until it lies within 2^-14.6 of 1, the power of two splits its
// argument into two table indices and a rest below 2^-16.

#include <array>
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

// The tables, each entry the nearest 128-bit fraction of its value, for the
// index i or j from 0 to 255 (tools/power_tables writes them with MPFR,
// tools/extended_check compares them with it):
//   kLog2Coarse[i] = log2(2^10 / coarseMultiplier(i))
//   kLog2Fine[j]   = log2(2^17 / fineMultiplier(j))
//   kExp2Coarse[i] = 2^(i / 2^8) - 1
//   kExp2Fine[j]   = 2^(j / 2^16) - 1
inline constexpr int kTableSize = 256;
using KernelTable = std::array<UInt128, kTableSize>;
extern const KernelTable kLog2Coarse;
extern const KernelTable kLog2Fine;
extern const KernelTable kExp2Coarse;
extern const KernelTable kExp2Fine;

// 2^10 / (1 + i / 2^8) and 2^17 / (1 + j / 2^15), rounded up: a value from
// 1 + i / 2^8 up to the next step, times the first, lies from 1 to 1 + 2^-7;
// one from 1 + j / 2^15 up, times the second (over 2^17), from 1 to
// 1 + 2^-14.6. Few bits, so that the products stay exact.
constexpr std::uint64_t coarseMultiplier(int i) {
    const auto d = static_cast<std::uint64_t>(kTableSize + i);
    return ((std::uint64_t{1} << 18) + d - 1) / d;
}
constexpr std::uint64_t fineMultiplier(int j) {
    const auto d = (std::uint64_t{1} << 15) + static_cast<std::uint64_t>(j);
    return ((std::uint64_t{1} << 32) + d - 1) / d;
}

}  // namespace shuntcalc::detail
