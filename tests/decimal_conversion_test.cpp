// The C-library conversions that stand in for the floating-point to_chars
// and from_chars where the standard library lacks them, held against those
// overloads: the same digits and the same doubles, to the last bit, over
// every binade of the singles the program prints and the decimals it reads.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "base/bit_cast.h"
#include "console/numbers/decimal_conversion.h"

namespace shuntcalc {
namespace {

void expectSameDigits(double value, int count) {
    const SignificantDigits standard = significantDigits(value, count);
    const SignificantDigits library = detail::significantDigitsByPrintf(value, count);
    EXPECT_EQ(library.digits, standard.digits) << value << " to " << count << " digits";
    EXPECT_EQ(library.exponent, standard.exponent) << value << " to " << count << " digits";
    EXPECT_EQ(standard.digits.size(), static_cast<std::size_t>(count)) << value;
}

TEST(DecimalConversion, DigitsOfEverySingleBinadeAgree) {
    std::mt19937 draws(12);
    // Each biased exponent, subnormals (0) included, with its end points and random significands.
    for (std::uint32_t field = 0; field < 255; ++field) {
        for (std::uint32_t fraction : {0x000001u, 0x7FFFFFu, 0x400000u}) {
            const float value = bitCast<float>(field << 23 | fraction);
            expectSameDigits(value, 16);
        }
        for (int i = 0; i < 200; ++i) {
            const float value = bitCast<float>(field << 23 | (static_cast<std::uint32_t>(draws()) & 0x7FFFFFu));
            if (value == 0.0f) continue;
            expectSameDigits(value, 16);
        }
    }
}

TEST(DecimalConversion, DigitsAgreeAtEveryCountAndOnExactTies) {
    std::mt19937_64 draws(34);
    for (int count = 1; count <= 17; ++count) {
        for (int i = 0; i < 2000; ++i) {
            const double value = bitCast<double>(static_cast<std::uint64_t>(draws()) & 0x7FEF'FFFF'FFFF'FFFFull);
            if (value == 0.0) continue;
            expectSameDigits(value, count);
        }
    }
    // Exact halves at the last digit kept: both round them to even.
    for (double tie : {0.5, 1.5, 2.5, 1.25, 1234568.5, 4999999.5, 9.5, 0.125, 1e23})
        for (int count = 1; count <= 8; ++count) expectSameDigits(tie, count);
    expectSameDigits(std::numeric_limits<double>::denorm_min(), 16);
    expectSameDigits(std::numeric_limits<double>::max(), 17);
}

void expectSameDouble(const std::string& text) {
    const double standard = nearestDouble(text);
    const double library = detail::nearestDoubleByStrtod(text);
    EXPECT_EQ(bitCast<std::uint64_t>(library), bitCast<std::uint64_t>(standard)) << text;
}

TEST(DecimalConversion, ReadingAgreesOnTheDecimalsTheReaderBuilds) {
    // What the number reader hands on: up to 18 significant digits and a
    // power of ten from far below the double range to just above the single one.
    std::mt19937_64 draws(56);
    for (int i = 0; i < 50000; ++i) {
        const int length = 1 + static_cast<int>(draws() % 18);
        std::string text(1, static_cast<char>('1' + draws() % 9));
        for (int d = 1; d < length; ++d) text += static_cast<char>('0' + draws() % 10);
        const int power = static_cast<int>(draws() % 441) - 400;
        expectSameDouble(text + "e" + std::to_string(power));
    }
    // Halfway between two doubles, and on either side of the subnormal range.
    for (const char* text : {"9007199254740993", "9007199254740995", "1e23", "8589973e-327", "2e-324", "3e-324",
                             "1e-400", "22250738585072011e-324", "340282356779733661637539395458142568448e0",
                             "11754942e-45", "7e-46", "0e0", "5"})
        expectSameDouble(text);
    EXPECT_EQ(nearestDouble("1e-400"), 0.0);
    EXPECT_EQ(nearestDouble("15e-4"), 0.0015);
}

}  // namespace
}  // namespace shuntcalc
