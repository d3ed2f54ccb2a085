#include "operand_draws.h"

#include <bit>

namespace shuntcalc::check {
namespace {

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// The low `count` bits of value set to the pattern 100...0 (a tie when they
// are the bits rounded off), or one unit either side of it.
std::uint64_t withTieBits(std::uint64_t value, int count, int offset) {
    if (count <= 0 || count > 63) return value;
    const std::uint64_t mask = (std::uint64_t{1} << count) - 1;
    const std::uint64_t tie = std::uint64_t{1} << (count - 1);
    return (value & ~mask) | ((tie + static_cast<std::uint64_t>(offset)) & mask);
}

// The inverse of an odd number modulo 2^64, by Newton's iteration.
std::uint64_t inverseOdd(std::uint64_t odd) {
    std::uint64_t inverse = odd;
    for (int i = 0; i < 6; ++i) inverse *= 2 - odd * inverse;
    return inverse;
}

int bitLength(std::uint64_t value) { return 64 - std::countl_zero(value); }

}  // namespace

Extended OperandDraws::extended(int lowExponent, int highExponent) {
    return Extended::fromParts(coin(), between(lowExponent, highExponent), significand());
}

Extended OperandDraws::anySingle() {
    for (;;) {
        const auto pattern = static_cast<std::uint32_t>(bits());
        if ((pattern & 0x7F800000u) != 0x7F800000u) return std::bit_cast<float>(pattern);
    }
}

OperandDraws::Pair OperandDraws::sum(long index) {
    const Extended a = extended(-200, 200);
    switch (index % 8) {
    case 0:  // plain, with every alignment up to past the whole significand
        return {a, Extended::fromParts(coin(), a.exponent() - between(0, 70), significand())};
    case 1: {  // the bits shifted out of the smaller one are a tie or a near tie
        const int distance = between(1, 63);
        const std::uint64_t b = withTieBits(significand(), distance, between(-1, 1));
        return {a, Extended::fromParts(coin(), a.exponent() - distance, b)};
    }
    case 2: {  // a carry into the next binade
        const Extended nearTop = Extended::fromParts(coin(), a.exponent(), ~std::uint64_t{0} - (bits() & 3));
        const Extended small = Extended::fromParts(nearTop.negative(), a.exponent() - between(0, 66), significand());
        return {nearTop, small};
    }
    case 3: {  // cancellation: nearly equal magnitudes
        const std::uint64_t flips = bits() >> between(0, 63);
        const Extended b = Extended::fromParts(coin(), a.exponent() - between(0, 1), a.significand() ^ flips);
        return {a, b};
    }
    case 4: {  // a power of two less something far below it: a borrow across the binade
        const Extended two = Extended::fromParts(coin(), a.exponent(), kTop);
        return {two, Extended::fromParts(coin(), a.exponent() - between(60, 140), significand())};
    }
    case 5:
        return {anySingle(), anySingle()};
    case 6: {  // zeros of either sign, and exact opposites
        const Extended zero = Extended::fromParts(coin(), 0, 0);
        if (coin()) return {zero, coin() ? Extended::fromParts(coin(), 0, 0) : a};
        return {a, -a};
    }
    default: {  // sparse significands: exact results and exact ties
        const std::uint64_t sparse = kTop | (bits() & bits() & bits());
        return {Extended::fromParts(coin(), a.exponent(), sparse),
                Extended::fromParts(coin(), a.exponent() - between(0, 66), kTop | (bits() & bits()))};
    }
    }
}

OperandDraws::Pair OperandDraws::product(long index) {
    switch (index % 6) {
    case 0:
        return {extended(-300, 300), extended(-300, 300)};
    case 1:
        return {anySingle(), anySingle()};
    case 2: {  // a short odd factor and a long one whose product ends in a (near) tie
        const std::uint64_t odd = (bits() >> between(40, 62)) | 1;
        std::uint64_t b = significand();
        for (int attempt = 0; attempt < 4; ++attempt) {
            // The product has bitLength(odd) + 63 or + 64 bits; the bits
            // below the top 64 are the rounded ones.
            const int rounded = bitLength(detail::multiplyWide(odd, b).high);
            if (rounded == 0) break;
            const std::uint64_t mask = (std::uint64_t{1} << rounded) - 1;
            const std::uint64_t target = (std::uint64_t{1} << (rounded - 1)) + static_cast<std::uint64_t>(between(-1, 1));
            b = (b & ~mask) | ((target * inverseOdd(odd)) & mask);
            if (bitLength(detail::multiplyWide(odd, b).high) == rounded) break;
        }
        const int shift = 64 - bitLength(odd);
        return {Extended::fromParts(coin(), between(-100, 100), odd << shift),
                Extended::fromParts(coin(), between(-100, 100), b | kTop)};
    }
    case 3: {  // products just below a power of two, rounding up into the next binade
        const std::uint64_t a = ~std::uint64_t{0} - (bits() >> between(32, 63));
        const std::uint64_t b = ~std::uint64_t{0} - (bits() >> between(32, 63));
        return {Extended::fromParts(coin(), between(-50, 50), a), Extended::fromParts(coin(), between(-50, 50), b)};
    }
    case 4:
        return {Extended::fromParts(coin(), 0, 0), coin() ? extended(-100, 100) : Extended::fromParts(coin(), 0, 0)};
    default: {  // a product of singles times another: the chains of the formulas
        const Extended a = Extended(static_cast<float>(static_cast<std::uint32_t>(bits()) >> 8)) * anySingle();
        return {a.isZero() ? extended(-100, 100) : a, anySingle()};
    }
    }
}

OperandDraws::Pair OperandDraws::quotient(long index) {
    switch (index % 6) {
    case 0: {
        Extended b = extended(-300, 300);
        return {extended(-300, 300), b};
    }
    case 1: {
        Extended b = anySingle();
        if (b.isZero()) b = 1.0f;
        return {anySingle(), b};
    }
    case 2: {  // exact quotients
        const std::uint64_t q = (bits() >> 32) | 1;
        const std::uint64_t b = (bits() >> 32) | 1;
        return {Extended::fromParts(coin(), between(-100, 100), q * b),
                Extended::fromParts(coin(), between(-100, 100), b)};
    }
    case 3: {  // dividend a few units from the divisor: quotients at the binade boundary
        const std::uint64_t b = significand();
        const std::uint64_t a = b + static_cast<std::uint64_t>(between(-3, 3));
        const int e = between(-100, 100);
        return {Extended::fromParts(coin(), e, a < kTop ? a + 8 : a), Extended::fromParts(coin(), e, b)};
    }
    case 4: {  // divisors with few bits: repeating quotients
        const std::uint64_t b = kTop | ((bits() >> between(56, 62)) << 56);
        return {extended(-100, 100), Extended::fromParts(coin(), between(-100, 100), b)};
    }
    default:
        return {Extended::fromParts(coin(), 0, 0), extended(-100, 100)};
    }
}

Extended OperandDraws::radicand(long index) {
    switch (index % 5) {
    case 0:
        return Extended::fromParts(false, between(-300, 300), significand());
    case 1: {
        const Extended x = anySingle();
        return x < 0.0f ? -x : x;
    }
    case 2: {  // exact squares
        const std::uint64_t root = (bits() >> 32) | (std::uint64_t{1} << 31);
        return Extended::fromParts(false, between(-200, 200), root * root);
    }
    case 3: {  // one unit either side of an exact square
        const std::uint64_t root = (bits() >> 32) | (std::uint64_t{1} << 31);
        return Extended::fromParts(false, between(-200, 200), root * root + static_cast<std::uint64_t>(between(-1, 1)));
    }
    default:
        return coin() ? Extended::fromParts(coin(), 0, 0) : Extended::fromParts(false, between(-5, 5), kTop);
    }
}

// exponentKind: 0 for 2, 1 for 3, 2 for the single nearest one third.
Extended OperandDraws::powerBase(long index, int exponentKind) {
    const int range = exponentKind == 1 ? 1500 : 2500;
    switch (index % 6) {
    case 0:
        return Extended::fromParts(false, between(-range, range), significand());
    case 1: {
        Extended x = anySingle();
        if (x.isZero()) x = 1.0f;
        return x < 0.0f ? -x : x;
    }
    case 2: {  // odd significands of 17 to 24 bits: cubes that are exact or exact ties
        const std::uint64_t odd = (bits() >> between(40, 47)) | 1 | (std::uint64_t{1} << 16);
        return Extended::fromParts(false, between(-120, 120), odd << (64 - bitLength(odd)));
    }
    case 3: {  // near 1
        const Extended one = 1.0f;
        const Extended step = Extended::fromParts(coin(), -between(1, 70), significand());
        const Extended x = one + step;
        return x.isZero() ? one : x;
    }
    case 4:  // powers of two and small integers
        return Extended::fromParts(false, between(-100, 100), kTop | (static_cast<std::uint64_t>(between(0, 7)) << 60));
    default: {  // a quotient of singles, as (2 ih) / pi in the round wire
        Extended b = anySingle();
        if (b.isZero()) b = 3.0f;
        const Extended x = detail::quotient(Extended(anySingle()) * 2.0f, b);
        const Extended positive = x < 0.0f ? -x : x;
        return positive.isZero() ? Extended(2.0f) : positive;
    }
    }
}

Extended OperandDraws::toRound(long index) {
    switch (index % 7) {
    case 0:
        return extended(-160, 130);
    case 1:  // ties and near ties of the normal singles
        return Extended::fromParts(coin(), between(-126, 127), withTieBits(significand(), 40, between(-1, 1)));
    case 2: {  // ties and near ties among the subnormals, and at half the smallest one
        const int exponent = between(-150, -127);
        const int dropped = -86 - exponent;
        const std::uint64_t s = dropped >= 64 ? kTop + static_cast<std::uint64_t>(between(0, 1))
                                              : withTieBits(significand(), dropped, between(-1, 1));
        return Extended::fromParts(coin(), exponent, s);
    }
    case 3: {  // around the largest single and the overflow tie above it
        const std::uint64_t top = std::uint64_t{0xFFFFFF} << 40;
        const std::uint64_t rest = coin() ? withTieBits(bits() >> 24, 40, between(-1, 1)) : bits() >> 24;
        return Extended::fromParts(coin(), 127, top | rest);
    }
    case 4:  // just below the smallest normal single, rounding up into it
        return Extended::fromParts(coin(), -127, ~std::uint64_t{0} - (bits() >> between(20, 63)));
    case 5:
        return anySingle();
    default:  // beyond the range
        return Extended::fromParts(coin(), between(128, 140), significand());
    }
}

}  // namespace shuntcalc::check
