// The powers of the calculation: the cube rounded once from its exact
// value, and x^y for the single y nearest one third as 2^(y log2 x), the
// logarithm and the power of two on 128-bit binary fractions
// (compute/log_exp), the product y log2 x exact apart from its last bit, its
// integer part applied to the exponent alone.

#include <array>

#include "compute/faulting_arithmetic.h"
#include "compute/log_exp.h"

namespace shuntcalc::detail {
namespace {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// A fixed-point number of 320 bits, least significant limb first: y log2 x
// with 128 bits of fraction.
using Limbs = std::array<std::uint64_t, 5>;

Limbs multiplyLimbs(const Limbs& a, std::uint64_t factor) {
    Limbs product{};
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < product.size(); ++i) {
        const UInt128 partial = multiplyWide(a[i], factor) + UInt128{0, carry};
        product[i] = partial.low;
        carry = partial.high;
    }
    return product;  // the caller keeps the product below 2^320
}

Limbs shiftRight(const Limbs& a, int shift) {
    Limbs result{};
    const int words = shift / 64;
    const int bits = shift % 64;
    for (int i = 0; i + words < static_cast<int>(a.size()); ++i) {
        result[i] = a[i + words] >> bits;
        if (bits != 0 && i + words + 1 < static_cast<int>(a.size())) result[i] |= a[i + words + 1] << (64 - bits);
    }
    return result;
}

// The single nearest one third: 0xAAAAAB * 2^-25, as a significand and the
// binary exponent of its leading bit.
constexpr std::uint64_t kOneThirdSignificand = std::uint64_t{0xAAAAAB} << 40;
constexpr int kOneThirdExponent = -2;

}  // namespace

Extended cube(Extended base) {
    // m^3 has 190 to 192 bits: the upper 128 of them and a sticky rest.
    const std::uint64_t m = base.significand();
    const UInt128 square = multiplyWide(m, m);
    const UInt128 upper = multiplyWide(square.high, m);
    const UInt128 lower = multiplyWide(square.low, m);
    const UInt128 top = upper + UInt128{0, lower.high};
    return roundedExtended(false, 3 * base.exponent() + 2, top, lower.low != 0);
}

Extended oneThirdPower(Extended base) {
    // |log2 base| with 128 bits of fraction: k + f, or |k| - f for a
    // negative k, with k the binary exponent and f from 0 to 1.
    const int k = base.exponent();
    const UInt128 f = log2Fraction(base.significand());
    Limbs logarithm{f.low, f.high, static_cast<std::uint64_t>(k < 0 ? -k : k), 0, 0};
    if (k < 0) {
        const UInt128 fraction = UInt128{} - f;  // 1 - f, and a borrow from the integer part
        logarithm[0] = fraction.low;
        logarithm[1] = fraction.high;
        if (f != UInt128{}) --logarithm[2];
    }
    const bool negative = k < 0;

    // |y log2 base| = Y * |log2 base| * 2^(e - 63) for the exponent's
    // significand Y and binary exponent e; |log2 base| < 2^15, so the
    // product stays below 2^(64 + 15 + 128), and its whole part below 2^14.
    const Limbs product = shiftRight(multiplyLimbs(logarithm, kOneThirdSignificand), 63 - kOneThirdExponent);
    int whole = static_cast<int>(product[2]);
    UInt128 fraction{product[1], product[0]};
    if (negative) {
        // -(w + r) = -(w + 1) + (1 - r)
        whole = -whole;
        if (fraction != UInt128{}) {
            fraction = UInt128{} - fraction;
            --whole;
        }
    }

    const Exp2Fraction power = exp2Fraction(fraction);
    if (power.reachedTwo) return Extended::fromParts(false, whole + 1, kTopBit);
    // 2^r = 1 + excess: the leading 1, 63 bits of the excess, and the rest
    // for the rounding (no exact tie: x^y with this y is never one).
    const UInt128 significand = UInt128{kTopBit, 0} | (power.excess >> 1);
    return roundedExtended(false, whole, significand, (power.excess.low & 1) != 0);
}

}  // namespace shuntcalc::detail
