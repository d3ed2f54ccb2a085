#include "compute/extended_type.h"

#include <bit>
#include <utility>

namespace shuntcalc {

using detail::UInt128;
using detail::WideQuotient;
using detail::divideWide;

namespace {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

}  // namespace

Extended roundedExtended(bool negative, int exponent, UInt128 magnitude, bool sticky) {
    Extended result;
    result.negative_ = negative;
    if (magnitude == UInt128{}) return result;  // an exact zero; sticky bits never come alone
    const int shift = detail::countLeadingZeros(magnitude);
    magnitude = magnitude << shift;
    exponent -= shift;
    std::uint64_t significand = magnitude.high;
    const std::uint64_t rest = magnitude.low;  // the rounding bit and those below it
    const bool roundUp = rest > kTopBit || (rest == kTopBit && (sticky || (significand & 1) != 0));
    if (roundUp) {
        ++significand;
        if (significand == 0) {  // carried into the next binade
            significand = kTopBit;
            ++exponent;
        }
    }
    if (exponent > Extended::kMaxExponent || exponent < Extended::kMinExponent) {
        throw ExtendedRangeError("a value left the extended exponent range");
    }
    result.exponent_ = exponent;
    result.significand_ = significand;
    return result;
}

Extended Extended::fromParts(bool negative, int exponent, std::uint64_t significand) {
    return roundedExtended(negative, exponent + 64, UInt128{0, significand}, false);
}

int Extended::compareMagnitude(Extended a, Extended b) {
    if (a.isZero() || b.isZero()) return static_cast<int>(!a.isZero()) - static_cast<int>(!b.isZero());
    if (a.exponent_ != b.exponent_) return a.exponent_ < b.exponent_ ? -1 : 1;
    if (a.significand_ != b.significand_) return a.significand_ < b.significand_ ? -1 : 1;
    return 0;
}

int Extended::compare(Extended a, Extended b) {
    if (a.isZero() && b.isZero()) return 0;
    if (a.negative_ != b.negative_) return a.negative_ ? -1 : 1;
    const int magnitude = compareMagnitude(a, b);
    return a.negative_ ? -magnitude : magnitude;
}

Extended operator+(Extended a, Extended b) {
    if (b.isZero()) {
        // (-0) + (-0) is -0; every other sum with a zero is the other operand,
        // and +0 for two zeros of different signs.
        if (a.isZero()) return Extended::fromParts(a.negative_ && b.negative_, 0, 0);
        return a;
    }
    if (a.isZero()) return b;
    if (Extended::compareMagnitude(a, b) < 0) std::swap(a, b);

    // The larger operand fills the upper half; the smaller one is aligned to
    // it, and whatever falls off the bottom only counts as sticky.
    const UInt128 larger{a.significand_, 0};
    const int distance = a.exponent_ - b.exponent_;
    UInt128 smaller{b.significand_, 0};
    bool sticky = false;
    if (distance >= 128) {
        smaller = UInt128{};
        sticky = true;
    } else {
        sticky = detail::lowBits(smaller, distance) != UInt128{};
        smaller = smaller >> distance;
    }

    if (a.negative_ == b.negative_) {
        UInt128 sum = larger + smaller;
        int exponent = a.exponent_;
        if (sum < larger) {  // a carry out of bit 127: one bit more, and the lost one is sticky
            sticky = sticky || (sum.low & 1) != 0;
            sum = (sum >> 1) | UInt128{kTopBit, 0};
            ++exponent;
        }
        return roundedExtended(a.negative_, exponent, sum, sticky);
    }
    // With bits below the window (only when the distance exceeds 64, so the
    // difference keeps its leading bit at 126 or 127), the exact difference
    // is one unit less plus a positive fraction: still sticky.
    UInt128 difference = larger - smaller;
    if (sticky) difference = difference - UInt128{0, 1};
    // Equal magnitudes of opposite signs cancel to +0 when rounding to nearest.
    if (difference == UInt128{} && !sticky) return Extended{};
    return roundedExtended(a.negative_, a.exponent_, difference, sticky);
}

Extended operator*(Extended a, Extended b) {
    const bool negative = a.negative_ != b.negative_;
    if (a.isZero() || b.isZero()) return Extended::fromParts(negative, 0, 0);
    const UInt128 product = detail::multiplyWide(a.significand_, b.significand_);
    return roundedExtended(negative, a.exponent_ + b.exponent_ + 1, product, false);
}

std::uint32_t Extended::singleBits() const {
    const std::uint32_t sign = negative_ ? 0x80000000u : 0u;
    if (isZero()) return sign;
    constexpr std::uint32_t kInfinity = 0x7F800000u;
    if (exponent_ > 127) return sign | kInfinity;
    // The value in units of the last place of its single: 2^-149 for the
    // subnormals, 2^(exponent - 23) for the normal singles.
    const int dropped = exponent_ >= -126 ? 40 : -86 - exponent_;
    if (dropped > 64) return sign;  // below half the smallest subnormal
    const std::uint64_t kept = dropped == 64 ? 0 : significand_ >> dropped;
    const std::uint64_t rest = dropped == 64 ? significand_ : significand_ << (64 - dropped);
    const bool roundUp = rest > kTopBit || (rest == kTopBit && (kept & 1) != 0);
    // For a normal single the leading bit is dropped and the biased exponent
    // put in its place; a subnormal's pattern is its count of units. A carry
    // out of the fraction then steps the exponent field on its own, up to
    // the infinity pattern when it leaves the range.
    std::uint32_t bits = static_cast<std::uint32_t>(kept);
    if (exponent_ >= -126) bits = (static_cast<std::uint32_t>(exponent_ + 127) << 23) | (bits & 0x7FFFFF);
    if (roundUp) ++bits;
    return sign | bits;
}

namespace detail {

Extended quotient(Extended dividend, Extended divisor) {
    const bool negative = dividend.negative() != divisor.negative();
    if (dividend.isZero()) return Extended::fromParts(negative, 0, 0);
    // The significands' quotient a / d lies between 1/2 and 2: a * 2^64 / d
    // for a < d, a * 2^63 / d otherwise, is a 64-bit integer with its top
    // bit set, and one 128-by-64 division gives it with its remainder.
    const std::uint64_t a = dividend.significand();
    const std::uint64_t d = divisor.significand();
    const bool atLeastOne = a >= d;
    const WideQuotient q = atLeastOne ? divideWide(a >> 1, a << 63, d) : divideWide(a, 0, d);
    // The remainder against half the divisor stands in for the bits below
    // the quotient: below half, an exact half (a tie), or above.
    const std::uint64_t r = q.remainder;
    const std::uint64_t below = r == 0 ? 0 : r < d - r ? 1 : r == d - r ? kTopBit : kTopBit | 1;
    const int exponent = dividend.exponent() - divisor.exponent() - (atLeastOne ? 0 : 1);
    return roundedExtended(negative, exponent, UInt128{q.quotient, below}, false);
}

Extended root(Extended value) {
    if (value.isZero()) return value;  // sqrt(-0) is -0
    // The radicand as the integer significand * 2^shift with an even power
    // of two left over, 130 or 131 bits long, so that its integer root has
    // 65 or 66 bits: the 64 of the result and at least one rounding bit.
    const int scale = value.exponent() - 63;
    const int shift = (scale - 66) % 2 == 0 ? 66 : 67;
    const int length = 64 + shift;
    const std::uint64_t significand = value.significand();
    auto bitOf = [&](int position) -> std::uint64_t {
        const int place = position - shift;
        return place >= 0 && place < 64 ? (significand >> place) & 1 : 0;
    };
    // Digit by digit in base 2, two radicand bits per root bit.
    UInt128 remainder;
    UInt128 rootBits;
    for (int pair = (length + 1) / 2 - 1; pair >= 0; --pair) {
        remainder = (remainder << 2) | UInt128{0, (bitOf(2 * pair + 1) << 1) | bitOf(2 * pair)};
        const UInt128 trial = (rootBits << 2) | UInt128{0, 1};
        rootBits = rootBits << 1;
        if (remainder >= trial) {
            remainder = remainder - trial;
            rootBits = rootBits | UInt128{0, 1};
        }
    }
    const bool sticky = remainder != UInt128{};
    return roundedExtended(false, (scale - shift) / 2 + 127, rootBits, sticky);
}

}  // namespace detail

}  // namespace shuntcalc
