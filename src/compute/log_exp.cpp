#include "compute/log_exp.h"

#include <array>

namespace shuntcalc::detail {
namespace {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// ln 2 and the fractional part of 2 / ln 2, both truncated to 128 bits.
constexpr UInt128 kLn2{0xB17217F7D1CF79ABu, 0xC9E3B39803F2F6AFu};
constexpr UInt128 kTwoOverLn2Fraction{0xE2A8ECA5705FC2EEu, 0xFA1FFB41A474FA23u};

// The series of atanh(s) / s = sum of w^k / (2k + 1), w = s^2 <= 1/9: after
// the term of w^40 the rest is below 2^-130.
constexpr int kAtanhTerms = 40;
// 1 / (2k + 1) for k = 0 .. kAtanhTerms, truncated (index 0 is unused: 1 does
// not fit a fraction, the caller adds it).
constexpr std::array<UInt128, kAtanhTerms + 1> kInverseOdd = [] {
    std::array<UInt128, kAtanhTerms + 1> table{};
    const UInt128 almostOne{~std::uint64_t{0}, ~std::uint64_t{0}};
    for (int k = 1; k <= kAtanhTerms; ++k) table[k] = divideSmall(almostOne, static_cast<std::uint32_t>(2 * k + 1));
    return table;
}();

// (e^z - 1 - z) / z^2 = sum of z^j / (j + 2)!, z = r ln 2 < 0.7: after the
// term of z^30 the rest is below 2^-133.
constexpr int kExpTerms = 30;
constexpr std::array<UInt128, kExpTerms + 1> kInverseFactorial = [] {
    std::array<UInt128, kExpTerms + 1> table{};
    table[0] = UInt128{kTopBit, 0};  // 1/2!
    for (int j = 1; j <= kExpTerms; ++j) table[j] = divideSmall(table[j - 1], static_cast<std::uint32_t>(j + 2));
    return table;
}();

}  // namespace

// log2 m = (2 / ln 2) * atanh(s) with s = (m - 1) / (m + 1), from 0 to 1/3
// for m from 1 to 2: the series in s^2 converges by a factor 9 per term.
UInt128 log2Fraction(std::uint64_t significand) {
    // s = (M - 2^63) / (M + 2^63) for the integer significand M, one bit at a
    // time; the divisor has 65 bits.
    const UInt128 divisor{1, significand - kTopBit};
    UInt128 remainder{0, significand - kTopBit};
    UInt128 s;
    for (int i = 0; i < 128; ++i) {
        remainder = remainder << 1;
        s = s << 1;
        if (remainder >= divisor) {
            remainder = remainder - divisor;
            s = s | UInt128{0, 1};
        }
    }
    const UInt128 w = multiplyHigh(s, s);
    UInt128 sum = kInverseOdd[kAtanhTerms];
    for (int k = kAtanhTerms - 1; k >= 1; --k) sum = kInverseOdd[k] + multiplyHigh(w, sum);
    // atanh(s) = s * (1 + w * sum), then times 2 + frac(2 / ln 2).
    const UInt128 atanh = s + multiplyHigh(s, multiplyHigh(w, sum));
    return (atanh << 1) + multiplyHigh(atanh, kTwoOverLn2Fraction);
}

// 2^r = e^z with z = r ln 2, by its Taylor series: e^z - 1 = z + z^2 * q(z).
Exp2Fraction exp2Fraction(UInt128 fraction) {
    const UInt128 z = multiplyHigh(fraction, kLn2);
    UInt128 q = kInverseFactorial[kExpTerms];
    for (int j = kExpTerms - 1; j >= 0; --j) q = kInverseFactorial[j] + multiplyHigh(z, q);
    const UInt128 excess = z + multiplyHigh(multiplyHigh(z, z), q);
    return {excess, excess < z};
}

}  // namespace shuntcalc::detail
