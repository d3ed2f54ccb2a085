#include "compute/log_exp.h"

namespace shuntcalc::detail {
namespace {

constexpr UInt128 kAlmostOne{~std::uint64_t{0}, ~std::uint64_t{0}};

// ln 2 and the fractional part of 1 / ln 2, both truncated to 128 bits.
constexpr UInt128 kLn2{0xB17217F7D1CF79ABu, 0xC9E3B39803F2F6AFu};
constexpr UInt128 kInverseLn2Fraction = UInt128{0xE2A8ECA5705FC2EEu, 0xFA1FFB41A474FA23u} >> 1;

// 1 / k and 1 / k! for k up to 8, truncated (at each step for the
// factorials); the entries below 2 are unused, 1 being no fraction.
constexpr std::array<UInt128, 9> kInverse = [] {
    std::array<UInt128, 9> table{};
    for (std::uint32_t k = 2; k < table.size(); ++k) table[k] = divideSmall(kAlmostOne, k);
    return table;
}();
constexpr std::array<UInt128, 9> kInverseFactorial = [] {
    std::array<UInt128, 9> table{};
    table[2] = UInt128{std::uint64_t{1} << 63, 0};
    for (std::uint32_t k = 3; k < table.size(); ++k) table[k] = divideSmall(table[k - 1], k);
    return table;
}();

// ln(1 + t) for 0 <= t < 2^-14.6: t - t^2/2 + ... - t^8/8, the rest below
// 2^-135. Each bracket of the nested form stays positive, so the whole runs
// on unsigned fractions.
UInt128 logOnePlus(UInt128 t) {
    UInt128 g = kInverse[7] - (t >> 3);
    for (std::size_t k = 6; k >= 2; --k) g = kInverse[k] - multiplyHigh(t, g);
    return t - multiplyHigh(t, multiplyHigh(t, g));
}

// e^z - 1 for 0 <= z < 2^-16.5: z + z^2 (1/2 + z/6 + ... + z^5/7!), the rest
// below 2^-147.
UInt128 expMinusOne(UInt128 z) {
    UInt128 q = kInverseFactorial[6] + multiplyHigh(z, kInverseFactorial[7]);
    for (std::size_t k = 5; k >= 2; --k) q = kInverseFactorial[k] + multiplyHigh(z, q);
    return z + multiplyHigh(multiplyHigh(z, z), q);
}

}  // namespace

// log2 m = log2(2^10 / c1) + log2(2^17 / c2) + log2(m c1 c2 / 2^27), with the
// multipliers c1 and c2 of the tables' steps: m c1 c2 / 2^27 is exact and
// lies within 2^-14.6 above 1.
UInt128 log2Fraction(std::uint64_t significand) {
    const int i = static_cast<int>((significand >> 55) & 0xFF);
    // m c1 / 2^10 = 1 + t1 with 0 <= t1 < 2^-7; u = t1 * 2^73, below 2^66.
    const UInt128 u = multiplyWide(significand, coarseMultiplier(i)) - UInt128{std::uint64_t{1} << 9, 0};
    const int j = static_cast<int>((u >> 58).low);
    const std::uint64_t c2 = fineMultiplier(j);
    // t2 = (1 + t1) c2 / 2^17 - 1, as a fraction of 2^128: u c2 2^38 less
    // (2^17 - c2) 2^111; u c2 is below 2^83.
    const UInt128 product = multiplyWide(u.low, c2) + UInt128{u.high * c2, 0};
    const UInt128 t = (product << 38) - (UInt128{0, (std::uint64_t{1} << 17) - c2} << 111);
    const UInt128 ln = logOnePlus(t);
    const UInt128 log2Rest = ln + multiplyHigh(ln, kInverseLn2Fraction);  // times 1 / ln 2
    return kLog2Coarse[static_cast<std::size_t>(i)] + kLog2Fine[static_cast<std::size_t>(j)] + log2Rest;
}

// 2^r = (1 + e1)(1 + e2) e^z for r = i / 2^8 + j / 2^16 + rest, z = rest ln 2
// below 2^-16.5, with e1 and e2 from the tables.
Exp2Fraction exp2Fraction(UInt128 fraction) {
    const auto i = static_cast<std::size_t>(fraction.high >> 56);
    const auto j = static_cast<std::size_t>((fraction.high >> 48) & 0xFF);
    const UInt128 rest{fraction.high & ((std::uint64_t{1} << 48) - 1), fraction.low};
    const UInt128 e = expMinusOne(multiplyHigh(rest, kLn2));
    const UInt128 e1 = kExp2Coarse[i], e2 = kExp2Fine[j];
    // (1 + e1)(1 + e2) - 1 = x stays below 1; x + e + x e reaches 1 only
    // through the rounding of a fraction next to 1.
    const UInt128 x = e1 + e2 + multiplyHigh(e1, e2);
    const UInt128 sum = x + e;
    const UInt128 excess = sum + multiplyHigh(x, e);
    return {excess, sum < x || excess < sum};
}

}  // namespace shuntcalc::detail
