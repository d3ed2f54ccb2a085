#pragma once
// Unsigned 128-bit integers for the extended arithmetic: the product of two
// 64-bit significands, the quotient of a 128-bit number by a 64-bit one, and
// the 128-bit fixed-point fractions of the power. Only 64-bit integers are
// used, so the code is the same on every target; where the compiler has a
// native 128-bit integer the wide multiply uses it, and on x86-64 the wide
// division is the processor's own, because they are faster, with the same
// results.

#include <bit>
#include <cstdint>

namespace shuntcalc::detail {

struct UInt128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    friend constexpr bool operator==(UInt128, UInt128) = default;
};

constexpr bool operator<(UInt128 a, UInt128 b) { return a.high != b.high ? a.high < b.high : a.low < b.low; }
constexpr bool operator>(UInt128 a, UInt128 b) { return b < a; }
constexpr bool operator<=(UInt128 a, UInt128 b) { return !(b < a); }
constexpr bool operator>=(UInt128 a, UInt128 b) { return !(a < b); }

// Modulo 2^128, as for the built-in unsigned types.
constexpr UInt128 operator+(UInt128 a, UInt128 b) {
    const std::uint64_t low = a.low + b.low;
    return {a.high + b.high + (low < a.low ? 1u : 0u), low};
}

constexpr UInt128 operator-(UInt128 a, UInt128 b) {
    return {a.high - b.high - (a.low < b.low ? 1u : 0u), a.low - b.low};
}

constexpr UInt128 operator<<(UInt128 a, int shift) {
    if (shift == 0) return a;
    if (shift >= 128) return {};
    if (shift >= 64) return {a.low << (shift - 64), 0};
    return {(a.high << shift) | (a.low >> (64 - shift)), a.low << shift};
}

constexpr UInt128 operator>>(UInt128 a, int shift) {
    if (shift == 0) return a;
    if (shift >= 128) return {};
    if (shift >= 64) return {0, a.high >> (shift - 64)};
    return {a.high >> shift, (a.low >> shift) | (a.high << (64 - shift))};
}

constexpr UInt128 operator|(UInt128 a, UInt128 b) { return {a.high | b.high, a.low | b.low}; }
constexpr UInt128 operator&(UInt128 a, UInt128 b) { return {a.high & b.high, a.low & b.low}; }

// The low `count` bits of a, 0 <= count <= 128.
constexpr UInt128 lowBits(UInt128 a, int count) {
    if (count >= 128) return a;
    const UInt128 one{0, 1};
    return a & ((one << count) - one);
}

// a * b from four 32 x 32 -> 64 products: what a target without a native
// 128-bit integer (32-bit ARM, WebAssembly) runs, and what the tests check
// against independent values on every target.
constexpr UInt128 multiplyPortable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t highHigh = aHigh * bHigh;
    // The middle column: three terms below 2^32 each, so no overflow.
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & 0xFFFFFFFFu)};
}

#if defined(__SIZEOF_INT128__) && !defined(SHUNTCALC_PORTABLE_MULTIPLY)
__extension__ using NativeUInt128 = unsigned __int128;

// The exact 128-bit product of two 64-bit integers.
constexpr UInt128 multiplyWide(std::uint64_t a, std::uint64_t b) {
    const NativeUInt128 product = static_cast<NativeUInt128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}
#else
constexpr UInt128 multiplyWide(std::uint64_t a, std::uint64_t b) { return multiplyPortable(a, b); }
#endif

// (high * 2^64 + low) / divisor with its remainder, for high < divisor so
// that the quotient fits in 64 bits.
struct WideQuotient {
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;

    friend constexpr bool operator==(WideQuotient, WideQuotient) = default;
};

// Long division in base 2^32 with two quotient digits, each estimated from
// the divisor's leading digit and corrected at most twice (the divisor is
// first normalised to its top bit, which bounds the estimate's error): what
// every target but x86-64 runs, and what the tests check against the
// processor's division there.
constexpr WideQuotient dividePortable(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    const int shift = std::countl_zero(divisor);
    const std::uint64_t v = divisor << shift;
    const std::uint64_t vHigh = v >> 32, vLow = v & 0xFFFFFFFFu;
    const std::uint64_t top = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
    const std::uint64_t rest = low << shift;
    const std::uint64_t restHigh = rest >> 32, restLow = rest & 0xFFFFFFFFu;

    // One digit of the quotient of (partial * 2^32 + next) by v, partial < v.
    auto digit = [&](std::uint64_t partial, std::uint64_t next) {
        std::uint64_t q = partial / vHigh;
        std::uint64_t r = partial - q * vHigh;
        while (q >= kBase || q * vLow > ((r << 32) | next)) {
            --q;
            r += vHigh;
            if (r >= kBase) break;
        }
        return q;
    };
    const std::uint64_t qHigh = digit(top, restHigh);
    const std::uint64_t middle = (top << 32) + restHigh - qHigh * v;  // modulo 2^64: the true value is below v
    const std::uint64_t qLow = digit(middle, restLow);
    const std::uint64_t remainder = (middle << 32) + restLow - qLow * v;
    return {(qHigh << 32) | qLow, remainder >> shift};
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(SHUNTCALC_PORTABLE_DIVIDE)
inline WideQuotient divideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    WideQuotient result;
    // divq divides rdx:rax; with high < divisor it cannot overflow.
    __asm__("divq %[divisor]" : "=a"(result.quotient), "=d"(result.remainder) : [divisor] "rm"(divisor), "a"(low), "d"(high));
    return result;
}
#else
constexpr WideQuotient divideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    return dividePortable(high, low, divisor);
}
#endif

// The high half of the 256-bit product a * b: for fractions of 2^128 this is
// their product, truncated, less than one unit of 2^-128 below the exact one.
constexpr UInt128 multiplyHigh(UInt128 a, UInt128 b) {
    const UInt128 highHigh = multiplyWide(a.high, b.high);
    const UInt128 highLow = multiplyWide(a.high, b.low);
    const UInt128 lowHigh = multiplyWide(a.low, b.high);
    const UInt128 lowLow = multiplyWide(a.low, b.low);
    // Column of 2^64: its carries into the high half are what matters.
    const UInt128 middle = UInt128{0, highLow.low} + UInt128{0, lowHigh.low} + UInt128{0, lowLow.high};
    return highHigh + UInt128{0, highLow.high} + UInt128{0, lowHigh.high} + UInt128{0, middle.high};
}

// a / divisor for a small divisor (below 2^32), truncated, in 32-bit steps so
// that every partial dividend fits in 64 bits.
constexpr UInt128 divideSmall(UInt128 a, std::uint32_t divisor) {
    const std::uint64_t digits[4] = {a.high >> 32, a.high & 0xFFFFFFFFu, a.low >> 32, a.low & 0xFFFFFFFFu};
    std::uint64_t quotient[4] = {};
    std::uint64_t remainder = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t partial = (remainder << 32) | digits[i];
        quotient[i] = partial / divisor;
        remainder = partial % divisor;
    }
    return {(quotient[0] << 32) | quotient[1], (quotient[2] << 32) | quotient[3]};
}

// Number of leading zero bits, 128 for zero.
constexpr int countLeadingZeros(UInt128 a) {
    return a.high != 0 ? std::countl_zero(a.high) : 64 + std::countl_zero(a.low);
}

}  // namespace shuntcalc::detail
