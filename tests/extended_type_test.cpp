// The extended type on its own: the wide multiply and divide it is built on
// (the portable paths included, which other targets run), correct rounding at the
// hard places of each operation, zeros and their signs, comparison, the
// entry of singles, and the internal error at the edge of the range. The
// reference tool (tools/extended_check) checks millions more against MPFR.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>

#include "base/fault.h"
#include "compute/faulting_arithmetic.h"
#include "compute/log_exp.h"
#include "support/series_kernels.h"

namespace shuntcalc {
namespace {

using detail::UInt128;

// As a significand this is the leading bit alone, and with exponent 0 it stands for 1. So
// ext(kTop, e) is 2^e, and ext(kTop | 1, 0) is the next value above 1, which is 1 + 2^-63.
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// significand * 2^(exponent - 63)
Extended ext(std::uint64_t significand, int exponent, bool negative = false) {
    // fromParts takes the sign and the exponent before the significand, the reverse of this
    // helper's order.
    return Extended::fromParts(negative, exponent, significand);
}

// Compares part by part because == takes +0 and -0 as equal and would let a wrong sign through.
void expectSame(Extended actual, Extended expected) {
    EXPECT_EQ(actual.negative(), expected.negative());
    EXPECT_EQ(actual.exponent(), expected.exponent());
    EXPECT_EQ(actual.significand(), expected.significand()) << std::hex << actual.significand() << " vs "
                                                            << expected.significand();
}

TEST(WideMultiplyTest, PortableAndNativeProductsAgainstKnownValues) {
    struct Case {
        std::uint64_t a, b;
        UInt128 product;
    };
    // Products are written as high word, then low word. All ones squared is (2^64 - 1)^2 = 2^128 -
    // 2^65 + 1, hence a high word of 2^64 - 2 and a low word of 1. kTop * 2 is 2^64, the smallest
    // product that reaches the high word.
    const Case cases[] = {
        {0, 0, {0, 0}},
        {1, ~std::uint64_t{0}, {0, ~std::uint64_t{0}}},
        {~std::uint64_t{0}, ~std::uint64_t{0}, {0xFFFFFFFFFFFFFFFEu, 1}},  // every column carries
        {0xFFFFFFFFu, 0xFFFFFFFFu, {0, 0xFFFFFFFE00000001u}},
        {std::uint64_t{1} << 32, std::uint64_t{1} << 32, {1, 0}},
        {kTop, 2, {1, 0}},
        {0x123456789ABCDEF0u, 0x0FEDCBA987654321u, {0x0121FA00AD77D742u, 0x2236D88FE5618CF0u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.a << " * " << c.b);
        // Each path is held to the table separately, since two paths that merely agree could share
        // a mistake.
        EXPECT_EQ(detail::multiplyPortable(c.a, c.b), c.product);
        EXPECT_EQ(detail::multiplyWide(c.a, c.b), c.product);
    }
    // The fixed seed makes every run draw the same operands, so a failure can be repeated.
    std::mt19937_64 random(12345);
    for (int i = 0; i < 100000; ++i) {
        // The shift cuts a to every length from 64 bits down to 1, while b keeps its full width.
        // Products with an empty high word therefore turn up as well as full ones.
        const std::uint64_t a = random() >> (i % 64), b = random();
        ASSERT_EQ(detail::multiplyPortable(a, b), detail::multiplyWide(a, b)) << std::hex << a << " * " << b;
    }
}

TEST(WideDivideTest, PortableAndProcessorQuotientsAgainstKnownValues) {
    struct Case {
        std::uint64_t high, low, divisor;
        detail::WideQuotient expected;
    };
    // Expected values are quotient, then remainder. In each row the high word is less than the
    // divisor, without which the quotient would not fit 64 bits: 1:0 / 2 is 2^64 / 2 = 2^63, which
    // just fits, while 1:0 / 1 would need a 65th bit.
    const Case cases[] = {
        {0, 0, 1, {0, 0}},
        {0, 5, 1, {5, 0}},
        {0, ~std::uint64_t{0}, 3, {0x5555555555555555u, 0}},
        {1, 0, 2, {kTop, 0}},
        {0x7FFFFFFFFFFFFFFFu, ~std::uint64_t{0}, kTop, {~std::uint64_t{0}, 0x7FFFFFFFFFFFFFFFu}},
        {0xFFFFFFFFFFFFFFFEu, ~std::uint64_t{0}, ~std::uint64_t{0}, {~std::uint64_t{0}, 0xFFFFFFFFFFFFFFFEu}},
        {0x123456789ABCDEF0u, 0x0FEDCBA987654321u, 0xF23456789ABCDEF1u, {0x133DC86168C66D11u, 0x9F5489CD7F87D820u}},
        {0xFFFFFFFFu, 0xFFFFFFFF00000000u, 0x100000001u, {0xFFFFFFFF00000000u, 0}},  // a divisor of 33 bits
        {0x7FFFFFFFu, 0, 0x80000000u, {0xFFFFFFFE00000000u, 0}},
        {0x7FFFFFFFFFFFFFFFu, 0, kTop + 1, {0xFFFFFFFFFFFFFFFCu, 4}},  // both digit estimates one too large
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.high << ":" << c.low << " / " << c.divisor);
        EXPECT_EQ(detail::dividePortable(c.high, c.low, c.divisor), c.expected);
        EXPECT_EQ(detail::divideWide(c.high, c.low, c.divisor), c.expected);
    }
    // Quotient times divisor plus remainder gives the dividend back, and the
    // two paths agree, for divisors of every length.
    std::mt19937_64 random(2024);
    for (int i = 0; i < 100000; ++i) {
        // A shift by 63 can leave 0; setting the lowest bit keeps the divisor from being zero,
        // here and in the modulo below.
        const std::uint64_t divisor = (random() >> (i % 64)) | 1;
        // The modulo keeps the high word below the divisor, so the quotient fits one word. With a
        // divisor of 1 it makes the high word 0.
        const std::uint64_t high = random() % divisor, low = random();
        const detail::WideQuotient q = detail::dividePortable(high, low, divisor);
        ASSERT_EQ(q, detail::divideWide(high, low, divisor)) << std::hex << high << ":" << low << " / " << divisor;
        // Needed beside the product check below: a quotient one too small with a remainder one
        // divisor too large would still give the dividend back.
        ASSERT_LT(q.remainder, divisor);
        const UInt128 dividend{high, low};
        ASSERT_EQ((detail::multiplyWide(q.quotient, divisor) + UInt128{0, q.remainder}), dividend);
    }
}

// |a - b| as a 128-bit number
UInt128 distance(UInt128 a, UInt128 b) { return a > b ? a - b : b - a; }

TEST(PowerKernelTest, TablesAndSeriesAgreeWithinTheirErrors) {
    // Two approximations each within its bound of the exact value; the
    // draws reach both ends of the range and every table index.
    std::mt19937_64 random(77);
    // The bounds are added because the two results may lie on opposite sides of the exact value.
    // They count units in the last place of the 128-bit fraction.
    const UInt128 logTolerance{0, detail::kLog2Error + testing::kSeriesKernelError};
    const UInt128 expTolerance{0, detail::kExp2Error + testing::kSeriesKernelError};
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t significand = random() | kTop;
        // The shift is at least 1, so the drawn part stays below 2^63 and the sum can't overflow.
        // In the next line the same shift leaves the top bit clear, and the complement sets it, so
        // the significand stays normalized.
        if (i % 4 == 1) significand = kTop + (random() >> (1 + i % 63));  // near 1
        if (i % 4 == 2) significand = ~(random() >> (1 + i % 63));        // near 2
        if (i < 256) significand = kTop | (static_cast<std::uint64_t>(i) << 55);  // each coarse step's start
        const UInt128 tables = detail::log2Fraction(significand);
        ASSERT_LE(distance(tables, testing::seriesLog2Fraction(significand)), logTolerance)
            << std::hex << significand;

        UInt128 fraction{random(), random()};
        if (i % 4 == 1) fraction = UInt128{0, random()} >> (i % 64);  // near 0
        if (i % 4 == 2) fraction = UInt128{~std::uint64_t{0}, ~(random() >> (i % 64))};  // near 1
        // The top two bytes run in opposite directions, 00FF, 01FE and so on to FF00, so each
        // takes all 256 values while their pairing changes.
        if (i < 256) fraction = UInt128{static_cast<std::uint64_t>(i) << 56 | static_cast<std::uint64_t>(255 - i) << 48, 0};
        const detail::Exp2Fraction power = detail::exp2Fraction(fraction);
        const auto [series, seriesReachedTwo] = testing::seriesExp2Fraction(fraction);
        if (power.reachedTwo || seriesReachedTwo) {
            // only next to 1, where both round to 2
            ASSERT_GE(fraction, (UInt128{~std::uint64_t{0}, ~std::uint64_t{0} - 64}));
            // Here 2^fraction - 1 has rounded to 1, which a 128-bit fraction can't hold, so there
            // are no two excesses to compare.
            continue;
        }
        ASSERT_LE(distance(power.excess, series), expTolerance) << std::hex << fraction.high << " " << fraction.low;
    }
    // The exact values at the ends: log2 1 = 0 and 2^0 - 1 = 0, both exact
    // through the tables' first entries.
    EXPECT_EQ(detail::log2Fraction(kTop), UInt128{});
    EXPECT_EQ(detail::exp2Fraction(UInt128{}).excess, UInt128{});
}

TEST(ExtendedTest, SinglesEnterExactly) {
    expectSame(Extended(1.0f), ext(kTop, 0));
    // 3 is 1.5 * 2^1, and 1.5 is the top bit with the one below it.
    expectSame(Extended(-3.0f), ext(kTop | (kTop >> 1), 1, true));
    // The 24 one bits of the largest single move up by 40 places, so that the highest of them
    // lands on bit 63.
    expectSame(Extended(FLT_MAX), ext(std::uint64_t{0xFFFFFF} << 40, 127));
    expectSame(Extended(0x1p-149f), ext(kTop, -149));  // the smallest subnormal becomes a normal value
    expectSame(Extended(0x1.8p-140f), ext(kTop | (kTop >> 1), -140));
    EXPECT_TRUE(Extended(-0.0f).isZero());
    EXPECT_TRUE(Extended(-0.0f).negative());
    EXPECT_THROW((void)Extended{INFINITY}, ExtendedRangeError);
}

struct OperationCase {
    const char* name;
    Extended result;
    Extended expected;
};

TEST(ExtendedTest, OperationsRoundToNearestEvenAtTheirHardPlaces) {
    const Extended one = 1.0f;
    const Extended halfUnit = ext(kTop, -64);  // half the last place of 1
    // The results are computed while this table is built, before any case is named in the trace.
    // Below 1 the spacing halves to 2^-64, so taking 2^-65 from 1 is a tie and goes back to 1,
    // while a little more than 2^-65 gives all ones with exponent -1. The product tie is (1 +
    // 2^-32)^2 = 1 + 2^-31 + 2^-64, whose last term is half a unit and is dropped. The cube of
    // 2642247 is odd and just above 2^64, so its 65th bit makes the tie.
    const OperationCase cases[] = {
        {"tie to even, down", one + halfUnit, one},
        {"tie to even, up", ext(kTop | 1, 0) + halfUnit, ext(kTop | 2, 0)},
        {"carry into the next binade", ext(~std::uint64_t{0}, 0) + halfUnit, ext(kTop, 1)},
        {"far below the last place", one + ext(kTop, -200), one},
        {"cancellation", ext(kTop | 1, 0) - one, ext(kTop, -63)},
        {"borrow below a power of two, tie", one - ext(kTop, -65), one},
        {"borrow below a power of two", one - ext(kTop | 1, -65), ext(~std::uint64_t{0}, -1)},
        {"borrow, sticky only", one - ext(kTop, -130), one},
        {"product tie to even", ext(kTop | (std::uint64_t{1} << 31), 0) * ext(kTop | (std::uint64_t{1} << 31), 0),
         ext(kTop | (std::uint64_t{1} << 32), 0)},
        {"product just above the tie", ext(kTop | 1, 0) * ext(kTop | 1, 0), ext(kTop | 2, 0)},
        {"one third", divide(one, 3.0f), ext(0xAAAAAAAAAAAAAAABu, -2)},
        {"quotient just above a tie", divide(one, ext(~std::uint64_t{0}, -1)), ext(kTop | 1, 0)},
        {"square root of 2", squareRoot(2.0f), ext(0xB504F333F9DE6484u, 0)},
        {"exact root, odd exponent", squareRoot(ext(0xFFFFFFFE00000001u, 63)), ext(0xFFFFFFFF00000000u, 31)},
        {"exact root, even exponent", squareRoot(ext(0xFFFFFFFE00000001u, 64)),
         ext(0xFFFFFFFF00000000u, 31) * ext(0xB504F333F9DE6484u, 0)},
        {"a single's cube that is an exact tie goes to even", power(2642247.0f, 3.0f), ext(0x80000A0110D1BC8Cu, 64)},
        {"a square that is an exact tie", power(ext(kTop | (std::uint64_t{1} << 31), 0), 2.0f),
         ext(kTop | (std::uint64_t{1} << 32), 0)},
        // a little below 2^-33: the exponent is a little above 1/3
        {"a cube root to the last bit", power(0x1p-99f, 0.333333343f), ext(0xFFFFF49025B5EDCDu, -34)},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectSame(c.result, c.expected);
    }
}

TEST(ExtendedTest, PowerTakesOnlyTheExponentsOfTheCalculation) {
    // 2, 3 and the single nearest 1/3 are the calculation's; everything
    // else, near neighbours of those included, is refused rather than
    // computed without a check behind it.
    const Extended refused[] = {1.0f, 4.0f, -2.0f, 0.5f, 0.0f, 0.333333313f, 0.333333373f,
                                ext(kTop | 1, 1), ext(kTop, 64), ext(kTop, 100)};
    for (const Extended exponent : refused) {
        SCOPED_TRACE(::testing::Message() << std::hex << exponent.significand() << " * 2^" << std::dec
                                          << exponent.exponent() - 63);
        EXPECT_THROW(power(2.0f, exponent), std::invalid_argument);
        // A zero base must not get its easy answer before the exponent has been checked.
        EXPECT_THROW(power(0.0f, exponent), std::invalid_argument);
    }
    EXPECT_NO_THROW(power(2.0f, 2.0f));
    EXPECT_NO_THROW(power(2.0f, 3.0f));
    EXPECT_NO_THROW(power(2.0f, 0.333333343f));
}

TEST(ExtendedTest, ZerosKeepTheirSignsAsIeeeArithmeticDoes) {
    const Extended plus = 0.0f, minus = -0.0f, two = 2.0f;
    // Opposite zeros, and equal values that cancel, give +0 when rounding to nearest. A product or
    // quotient takes the sign its operands' signs make, and the root of -0 is -0.
    const struct {
        Extended result;
        bool negative;
    } cases[] = {
        {plus + minus, false}, {minus + minus, true},   {two - two, false},         {-two + two, false},
        {minus * two, true},   {minus * -two, false},   {divide(minus, two), true}, {squareRoot(minus), true},
        {plus - plus, false},  {minus - plus, true},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.result.isZero());
        EXPECT_EQ(c.result.negative(), c.negative);
    }
}

TEST(ExtendedTest, ComparisonIsNumeric) {
    EXPECT_TRUE(Extended(0.0f) == Extended(-0.0f));
    EXPECT_TRUE(Extended(-1.0f) < Extended(-0.0f));
    EXPECT_TRUE(Extended(-2.0f) < Extended(-1.0f));
    EXPECT_TRUE(Extended(0x1p-149f) > Extended(0.0f));
    EXPECT_TRUE(ext(kTop | 1, 0) > Extended(1.0f));
    // The smaller value has the larger significand here, so the exponents must decide before the
    // significands are compared.
    EXPECT_TRUE(ext(~std::uint64_t{0}, -1) < Extended(1.0f));
    EXPECT_FALSE(Extended(3.0f) < Extended(3.0f));
}

TEST(ExtendedTest, LeavingTheExtendedRangeIsAnInternalErrorNotAFault) {
    // A power of two at each end of the exponent range: one doubling of huge or one halving of
    // tiny already leaves it.
    const Extended huge = ext(kTop, Extended::kMaxExponent);
    const Extended tiny = ext(kTop, Extended::kMinExponent);
    EXPECT_THROW(huge * 2.0f, ExtendedRangeError);
    EXPECT_THROW(huge + huge, ExtendedRangeError);
    EXPECT_THROW(tiny * 0.5f, ExtendedRangeError);
    EXPECT_THROW(divide(tiny, huge), ExtendedRangeError);
    EXPECT_THROW(power(huge, 3.0f), ExtendedRangeError);
    EXPECT_NO_THROW(huge * 0.5f);
    // an arithmetic fault is another thing: the fault exit would take it
    try {
        (void)(huge * 4.0f);
    } catch (const Fault&) {
        // Handlers are tried in order, so with Fault first, a range error that was also a kind of
        // Fault would be caught here and reported.
        ADD_FAILURE() << "an internal error came as a fault";
    } catch (const ExtendedRangeError&) {
    }
}

}  // namespace
}  // namespace shuntcalc
