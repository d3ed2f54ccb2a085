// The operations that raise faults, which the sizing is built on: the store
// to single precision with its overflow, division, square root and power
// with theirs, checked against the x87 where the test runs on one.

#include "compute/faulting_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>

#include "base/bit_cast.h"
#include "base/fault.h"
#include "support/x87_reference.h"

namespace shuntcalc {
namespace {

std::uint32_t bitsOf(float value) { return bitCast<std::uint32_t>(value); }

int faultOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const Fault& fault) {
        return fault.number();
    }
    return 0;
}

TEST(ExtendedArithmeticTest, StoreRoundsToNearestAndFaultsOnlyBeyondTheSingleRange) {
    const Extended max = FLT_MAX;
    const float halfUlp = 0x1p103f;  // half the spacing of singles at FLT_MAX
    const float tiny = 0x1p-149f;    // the smallest single subnormal
    struct Case {
        Extended value;
        int error;
        float stored;
    };
    const Case cases[] = {
        {max, 0, FLT_MAX},
        {max + 0x1p102f, 0, FLT_MAX},  // rounds down to the largest single
        {(max + halfUlp) - 0x1p64f, 0, FLT_MAX},  // one extended ulp below the tie
        {-(max + 0x1p102f), 0, -FLT_MAX},
        {max + halfUlp, kOverflow, 0},  // the tie goes to 2^128, beyond the range
        {-(max + halfUlp), kOverflow, 0},
        {Extended(1e30f) * 1e30f, kOverflow, 0},
        {Extended(1e-20f) * 1e-20f, 0, 0x1.16c2p-133f},  // a denormal, no fault
        {Extended(tiny) * 1.5f, 0, 2 * tiny},  // denormal ties to even
        {Extended(tiny) * 2.5f, 0, 2 * tiny},
        {Extended(tiny) * 0.5f, 0, 0.0f},  // half the smallest denormal: the even neighbour is 0
        {Extended(tiny) * 0.5f + Extended(tiny) * 0x1p-40f, 0, tiny},
        {Extended(0x1p-126f) - Extended(tiny) * 0.5f, 0, 0x1p-126f},  // rounds up into the normal range
        {Extended(1e-30f) * 1e-30f, 0, 0.0f},
        {Extended(-1e-30f) * 1e-30f, 0, -0.0f},
        {Extended(1.0f) + 0x1p-24f, 0, 1.0f},  // tie to even
        {Extended(1.0f) + 0x1.8p-23f, 0, 1.0f + 0x1p-22f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.value.significand() << std::dec << " * 2^" << c.value.exponent());
        float stored = 12345.0f;
        EXPECT_EQ(faultOf([&] { stored = storeSingle(c.value); }), c.error);
        if (c.error == 0) EXPECT_EQ(bitsOf(stored), bitsOf(c.stored));
        else EXPECT_EQ(stored, 12345.0f);
#ifdef SHUNTCALC_HAVE_X87
        // the same store as the x87 made it
        float reference = 12345.0f;
        EXPECT_EQ(faultOf([&] { reference = x87::storeSingle(x87::toLongDouble(c.value)); }), c.error);
        if (c.error == 0) {
            EXPECT_EQ(bitsOf(reference), bitsOf(c.stored));
        }
#endif
    }
}

TEST(ExtendedArithmeticTest, DivisionSquareRootAndPowerFaults) {
    struct Case {
        const char* name;
        std::function<void()> operation;
        int error;
    };
    const Case cases[] = {
        {"1 / 0", [] { divide(1.0f, 0.0f); }, kDivisionByZero},
        {"-1 / -0", [] { divide(-1.0f, -0.0f); }, kDivisionByZero},
        {"0 / 0", [] { divide(0.0f, 0.0f); }, kOverflow},
        {"-0 / 0", [] { divide(-0.0f, 0.0f); }, kOverflow},
        {"sqrt(-1e-30)", [] { squareRoot(-1e-30f); }, kIllegalFunctionCall},
        {"(-8) ^ one third", [] { power(-8.0f, 0.333333343f); }, kIllegalFunctionCall},
        {"sqrt(-0)", [] { squareRoot(-0.0f); }, 0},
        {"0 ^ one third", [] { power(0.0f, 0.333333343f); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(faultOf(c.operation), c.error);
    }
}

TEST(ExtendedArithmeticTest, PowersOfZeroAndNegativeBases) {
    const std::pair<float, float> squares[] = {{0.0f, 0.0f}, {-0.0f, 0.0f}, {2.0f, 4.0f}, {-2.0f, 4.0f},
                                               {0.5f, 0.25f}, {-3.0f, 9.0f}};
    for (const auto& [base, square] : squares) {
        EXPECT_EQ(storeSingle(power(base, 2.0f)), storeSingle(square)) << base;
    }
    const std::pair<float, float> cubes[] = {{0.0f, 0.0f}, {2.0f, 8.0f}, {-2.0f, -8.0f}, {-1.0f, -1.0f},
                                             {-0.5f, -0.125f}, {-3.0f, -27.0f}};
    for (const auto& [base, cube] : cubes) {
        EXPECT_EQ(storeSingle(power(base, 3.0f)), storeSingle(cube)) << base;
    }
    // The exponent is the single a little above 1/3, so 8 ^ it is a little above 2.
    EXPECT_GT(power(8.0f, 0.333333343f), 2.0f);
    EXPECT_EQ(storeSingle(power(8.0f, 0.333333343f)), 2.0f);
    // the extended value nearest 0.709248159308735, the cube of the reference diameter
    const Extended radicand = Extended::fromParts(false, -1, 0xB5914990FAADD214u);
    EXPECT_EQ(storeSingle(power(radicand, 0.333333343f)), 0.891797125f);
#ifdef SHUNTCALC_HAVE_X87
    EXPECT_EQ(x87::toLongDouble(radicand), 0.709248159308735L);
    EXPECT_EQ(x87::storeSingle(x87::power(0.709248159308735L, 0.333333343f)), 0.891797125f);
#endif
}

}  // namespace
}  // namespace shuntcalc
