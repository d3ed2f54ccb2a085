#pragma once
// The 80-bit extended format as a value type of the program's own: a sign, a
// 15-bit exponent range and a 64-bit significand, every operation rounded to
// nearest with ties to even. It is written on 64-bit integers alone, so the
// results are the same bits on every processor and with every compiler; no
// floating-point environment, no excess precision, no `long double`.
//
// The values of the calculation come from singles, and a formula chains only
// a few operations on them, so they stay far inside the extended range: an
// extended overflow or an extended subnormal cannot occur. The type has no
// infinities, NaNs or subnormals for that reason. Should a value ever leave
// the range all the same, that is a defect in the program, not an arithmetic
// fault of the user's numbers, and the operation throws ExtendedRangeError
// instead of giving a wrong value.

#include <compare>
#include <cstdint>
#include <stdexcept>

#include "base/bit_cast.h"
#include "compute/uint128.h"

namespace shuntcalc {

class ExtendedRangeError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Extended {
public:
    // The exponent range of the extended format, for the leading bit.
    static constexpr int kMinExponent = -16382;
    static constexpr int kMaxExponent = 16383;

    constexpr Extended() = default;  // +0

    // A single enters exactly (a single subnormal becomes a normal extended
    // value); implicit, so that the formulas read as the formulas they are.
    constexpr Extended(float value);  // NOLINT(google-explicit-constructor)

    // Any other built-in number would first pass through a rounding of its
    // own; the calculation has none, so none is accepted.
    template <class T>
    Extended(T) = delete;

    // significand * 2^(exponent - 63), exactly; any significand is
    // normalised, 0 gives a zero of the sign.
    static Extended fromParts(bool negative, int exponent, std::uint64_t significand);

    bool negative() const { return negative_; }
    bool isZero() const { return significand_ == 0; }
    // The value is significand() * 2^(exponent() - 63), the significand with
    // its top bit set (or 0 for a zero).
    int exponent() const { return exponent_; }
    std::uint64_t significand() const { return significand_; }

    Extended operator-() const {
        Extended result = *this;
        result.negative_ = !negative_;
        return result;
    }

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b) { return a + -b; }
    friend Extended operator*(Extended a, Extended b);

    // Numeric comparison: +0 and -0 are equal.
    friend bool operator==(Extended a, Extended b) { return compare(a, b) == 0; }
    friend std::weak_ordering operator<=>(Extended a, Extended b) { return compare(a, b) <=> 0; }

    // The IEEE single nearest to the value, ties to even, as its bit pattern,
    // subnormals included; an infinity when the rounding leaves the single
    // range (from 0x1.ffffffp127 up, the tie above the largest single).
    std::uint32_t singleBits() const;

private:
    friend Extended roundedExtended(bool negative, int exponent, detail::UInt128 magnitude, bool sticky);
    static int compare(Extended a, Extended b);
    static int compareMagnitude(Extended a, Extended b);

    bool negative_ = false;
    int exponent_ = 0;
    std::uint64_t significand_ = 0;
};

// The extended value nearest to (magnitude + s) * 2^(exponent - 127), ties to
// even, with 0 < s < 1 when sticky and s = 0 otherwise: the final rounding of
// every operation. A sticky magnitude must have its leading bit no lower than
// bit 64, so that the rounding bit is one of its own.
Extended roundedExtended(bool negative, int exponent, detail::UInt128 magnitude, bool sticky);

namespace detail {

// Correctly rounded quotient and square root without the fault tests: the
// divisor is not zero, the operand of the root not negative.
Extended quotient(Extended dividend, Extended divisor);
Extended root(Extended value);

}  // namespace detail

constexpr Extended::Extended(float value) {
    const auto bits = bitCast<std::uint32_t>(value);
    const int field = static_cast<int>((bits >> 23) & 0xFF);
    const std::uint64_t fraction = bits & 0x7FFFFF;
    negative_ = (bits >> 31) != 0;
    if (field == 0xFF) throw ExtendedRangeError("an infinity or NaN single entered the extended arithmetic");
    if (field == 0 && fraction == 0) return;
    if (field != 0) {
        exponent_ = field - 127;
        significand_ = (fraction | 0x800000) << 40;
        return;
    }
    // A single subnormal, fraction * 2^-149.
    const int shift = std::countl_zero(fraction);
    exponent_ = -149 + 63 - shift;
    significand_ = fraction << shift;
}

}  // namespace shuntcalc
