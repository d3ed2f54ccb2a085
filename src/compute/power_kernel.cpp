// x^y = 2^(y log2 x): the logarithm and the power of two on 128-bit binary
// fractions (compute/log_exp), the product y log2 x exact apart from its
// last bit, its integer part applied to the exponent alone.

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

// Beyond the error of the two kernels and the one truncation of the product,
// scaled by the exponent up to 3 and by the slope of 2^r (below 1.4), with a
// wide margin: an approximation this close to a rounding boundary may round
// the wrong way.
constexpr std::uint64_t kUncertainty = 256 * (kLog2Error + kExp2Error + 1);

// x^n for n = 1, 2, 3, rounded once from the exact product of the
// significands.
Extended exactPower(Extended base, int n) {
    const std::uint64_t m = base.significand();
    if (n == 1) return base;
    if (n == 2) return base * base;
    // m^3 has 190 to 192 bits: the upper 128 of them and a sticky rest.
    const UInt128 square = multiplyWide(m, m);
    const UInt128 upper = multiplyWide(square.high, m);
    const UInt128 lower = multiplyWide(square.low, m);
    const UInt128 top = upper + UInt128{0, lower.high};
    return roundedExtended(false, 3 * base.exponent() + 2, top, lower.low != 0);
}

int smallIntegerOf(Extended exponent) {
    for (int n = 1; n <= 3; ++n) {
        if (exponent == Extended(static_cast<float>(n))) return n;
    }
    return 0;
}

}  // namespace

Extended powerOfPositive(Extended base, Extended exponent) {
    if (exponent.isZero()) return 1.0f;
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
    const bool negative = (k < 0) != exponent.negative();

    // |y log2 base| = Y * |log2 base| * 2^(e - 63) for the exponent's
    // significand Y and binary exponent e; |log2 base| < 2^15, so the
    // product stays below 2^(64 + 15 + 128).
    if (exponent.exponent() > 63) throw ExtendedRangeError("the exponent of a power is too large");
    const Limbs product = shiftRight(multiplyLimbs(logarithm, exponent.significand()), 63 - exponent.exponent());
    if (product[3] != 0 || product[4] != 0 || product[2] > 0x100000) {
        throw ExtendedRangeError("a power left the extended exponent range");
    }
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
    // 2^r = 1 + excess: the leading 1, 63 bits of the excess, then the
    // 65 bits that decide the rounding.
    const UInt128 rest = lowBits(power.excess, 65);
    const UInt128 half{1, 0};
    const UInt128 distance = rest > half ? rest - half : half - rest;
    if (distance <= UInt128{0, kUncertainty}) {
        if (const int n = smallIntegerOf(exponent); n != 0) return exactPower(base, n);
    }
    const UInt128 significand = UInt128{kTopBit, 0} | (power.excess >> 1);
    return roundedExtended(false, whole, significand, (power.excess.low & 1) != 0);
}

}  // namespace shuntcalc::detail
