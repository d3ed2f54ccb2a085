#pragma once
// The power's two kernels by their plain series, without tables, as an
// independent reference for the table-driven ones on every target: the
// logarithm through atanh of (m - 1) / (m + 1) with a bit-by-bit division,
// the power of two through the Taylor series of e^z, each within 16 units of
// 2^-128 (tools/extended_check measured about half that against MPFR).

#include <array>
#include <cstdint>

#include "compute/uint128.h"

namespace shuntcalc::testing {

using detail::UInt128;

inline constexpr std::uint64_t kSeriesKernelError = 16;

namespace series {

inline constexpr UInt128 kLn2{0xB17217F7D1CF79ABu, 0xC9E3B39803F2F6AFu};
inline constexpr UInt128 kTwoOverLn2Fraction{0xE2A8ECA5705FC2EEu, 0xFA1FFB41A474FA23u};

// atanh(s) / s = sum of w^k / (2k + 1), w = s^2 <= 1/9: after the term of
// w^40 the rest is below 2^-130.
inline constexpr int kAtanhTerms = 40;
inline constexpr std::array<UInt128, kAtanhTerms + 1> kInverseOdd = [] {
    std::array<UInt128, kAtanhTerms + 1> table{};
    const UInt128 almostOne{~std::uint64_t{0}, ~std::uint64_t{0}};
    for (int k = 1; k <= kAtanhTerms; ++k) table[k] = detail::divideSmall(almostOne, static_cast<std::uint32_t>(2 * k + 1));
    return table;
}();

// (e^z - 1 - z) / z^2 = sum of z^j / (j + 2)!, z < 0.7: after the term of
// z^30 the rest is below 2^-133.
inline constexpr int kExpTerms = 30;
inline constexpr std::array<UInt128, kExpTerms + 1> kInverseFactorial = [] {
    std::array<UInt128, kExpTerms + 1> table{};
    table[0] = UInt128{std::uint64_t{1} << 63, 0};
    for (int j = 1; j <= kExpTerms; ++j) table[j] = detail::divideSmall(table[j - 1], static_cast<std::uint32_t>(j + 2));
    return table;
}();

}  // namespace series

// log2(significand / 2^63) * 2^128
inline UInt128 seriesLog2Fraction(std::uint64_t significand) {
    using namespace series;
    const std::uint64_t top = std::uint64_t{1} << 63;
    const UInt128 divisor{1, significand - top};
    UInt128 remainder{0, significand - top};
    UInt128 s;
    for (int i = 0; i < 128; ++i) {
        remainder = remainder << 1;
        s = s << 1;
        if (remainder >= divisor) {
            remainder = remainder - divisor;
            s = s | UInt128{0, 1};
        }
    }
    const UInt128 w = detail::multiplyHigh(s, s);
    UInt128 sum = kInverseOdd[kAtanhTerms];
    for (int k = kAtanhTerms - 1; k >= 1; --k) sum = kInverseOdd[k] + detail::multiplyHigh(w, sum);
    const UInt128 atanh = s + detail::multiplyHigh(s, detail::multiplyHigh(w, sum));
    return (atanh << 1) + detail::multiplyHigh(atanh, kTwoOverLn2Fraction);
}

// (2^(fraction / 2^128) - 1) * 2^128; the flag when it reached 2.
inline std::pair<UInt128, bool> seriesExp2Fraction(UInt128 fraction) {
    using namespace series;
    const UInt128 z = detail::multiplyHigh(fraction, kLn2);
    UInt128 q = kInverseFactorial[kExpTerms];
    for (int j = kExpTerms - 1; j >= 0; --j) q = kInverseFactorial[j] + detail::multiplyHigh(z, q);
    const UInt128 excess = z + detail::multiplyHigh(detail::multiplyHigh(z, z), q);
    return {excess, excess < z};
}

}  // namespace shuntcalc::testing
