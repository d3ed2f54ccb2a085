// The numeric prompt's reading of a typed line, rule by rule.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "console/screen/cp866.h"
#include "console/numbers/number_reader.h"

namespace shuntcalc {
namespace {

struct Case {
    std::string text;
    NumberStatus status;
    float value = 0.0f;  // checked for Ok only
};

const char* statusName(NumberStatus s) {
    switch (s) {
        case NumberStatus::Ok: return "Ok";
        case NumberStatus::Invalid: return "Invalid";
        case NumberStatus::Overflow: return "Overflow";
        case NumberStatus::TypeMismatch: return "TypeMismatch";
    }
    return "?";
}

void expectReadings(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        const NumberReading reading = readNumber(c.text);
        EXPECT_STREQ(statusName(reading.status), statusName(c.status));
        if (c.status == NumberStatus::Ok && reading.status == NumberStatus::Ok) {
            // Bit for bit: the rounding through double must land on this very single.
            EXPECT_EQ(reading.value, c.value) << "read " << reading.value;
            EXPECT_EQ(std::signbit(reading.value), std::signbit(c.value));
        }
    }
}

// The value "by way of double", written the way the rule says it.
float viaDouble(double d) { return static_cast<float>(d); }

constexpr NumberStatus Ok = NumberStatus::Ok;
constexpr NumberStatus Invalid = NumberStatus::Invalid;
constexpr NumberStatus Overflow = NumberStatus::Overflow;
constexpr NumberStatus TypeMismatch = NumberStatus::TypeMismatch;

TEST(NumberReader, DecimalNumbersAndTheBlanksAroundAndInside) {
    expectReadings({
        {"", Ok, 0.0f},
        {"   ", Ok, 0.0f},
        {"\t\n ", Ok, 0.0f},
        {"  12.5  ", Ok, 12.5f},
        {"\n\t12.5\n", Ok, 12.5f},
        {"1 2", Ok, 12.0f},
        {"1 000", Ok, 1000.0f},
        {"1\t000", Ok, 1000.0f},
        {"- 5", Ok, -5.0f},
        {"+5", Ok, 5.0f},
        {"5", Ok, 5.0f},
        {"5.", Ok, 5.0f},
        {".5", Ok, 0.5f},
        {"-.5", Ok, -0.5f},
        {"1 . 2 5", Ok, 1.25f},
        {"007", Ok, 7.0f},
        // No digits at all read as 0, keeping the sign.
        {".", Ok, 0.0f},
        {"-", Ok, -0.0f},
        {"+", Ok, 0.0f},
        {"-0", Ok, -0.0f},
    });
}

TEST(NumberReader, Exponents) {
    expectReadings({
        {"1.5E-3", Ok, viaDouble(1.5e-3)},
        {"1.5d-3", Ok, viaDouble(1.5e-3)},
        {"2D2", Ok, 200.0f},
        {"2e+2", Ok, 200.0f},
        {"1 E 3", Ok, 1000.0f},
        {"1E- 3", Ok, viaDouble(1e-3)},
        {"1e", Ok, 1.0f},
        {"1E+", Ok, 1.0f},
        {"1E-", Ok, 1.0f},
        {".5E1", Ok, 5.0f},
        {"0E99999", Ok, 0.0f},
        {"e5", Invalid},
        {"1e5e3", Invalid},
    });
}

// Blanks, tabs and line feeds may follow; nothing else.
TEST(NumberReader, AnythingElseAfterTheNumberIsInvalid) {
    expectReadings({
        {"12abc", Invalid},
        {"abc", Invalid},
        {"1,2", Invalid},
        {"5-3", Invalid},
        {"1..2", Invalid},
        {"--5", Invalid},
        {"+-5", Invalid},
        {"1\n2", Invalid},
        {"12\r", Invalid},
        {cp866("5 шт"), Invalid},
        {std::string("5\0", 2), Invalid},
    });
}

TEST(NumberReader, TypeMarks) {
    expectReadings({
        {"5!", Ok, 5.0f},
        {"1.5#", Ok, 1.5f},
        {"5 %", Ok, 5.0f},
        {"32767%", Ok, 32767.0f},
        {"-32768%", Ok, -32768.0f},
        {"2147483647&", Ok, viaDouble(2147483647.0)},
        {"-2147483648&", Ok, -2147483648.0f},
        {"1.5E3!  ", Ok, 1500.0f},
        {"40000%", TypeMismatch},
        {"32768%", TypeMismatch},
        {"-32769%", TypeMismatch},
        {"2147483648&", TypeMismatch},
        {"1.5%", TypeMismatch},
        {"5.%", TypeMismatch},
        {"1E2%", TypeMismatch},
        {"1E2&", TypeMismatch},
        // The mark is judged before the value is stored.
        {"1E39%", TypeMismatch},
        {"5%%", Invalid},
        {"5!x", Invalid},
        {"5!5", Invalid},
        {"5&H10", Invalid},
    });
}

TEST(NumberReader, HexadecimalAndOctal) {
    expectReadings({
        {"&H10", Ok, 16.0f},
        {"&h10", Ok, 16.0f},
        {"&HFFFF", Ok, -1.0f},
        {"&hffff", Ok, -1.0f},
        {"&H7FFF", Ok, 32767.0f},
        {"&H8000", Ok, -32768.0f},
        {"&H10000", Ok, 65536.0f},
        {"&HFFFFFFFF", Ok, -1.0f},
        {"&H7FFFFFFF", Ok, viaDouble(2147483647.0)},
        {"&H80000000", Ok, -2147483648.0f},
        {"&O17", Ok, 15.0f},
        {"&o17", Ok, 15.0f},
        {"&17", Ok, 15.0f},
        {"&177777", Ok, -1.0f},
        {"  &H10  ", Ok, 16.0f},
        {"-&H10", Ok, -16.0f},
        {"&", Ok, 0.0f},
        {"&H", Ok, 0.0f},
        {"&H 10", Invalid},
        {"& 17", Invalid},
        {"&8", Invalid},
        {"&O8", Invalid},
        {"&HG", Invalid},
        {"&H10%", Invalid},
        {"&H100000000", Overflow},
    });
}

TEST(NumberReader, RangeOfTheSinglePrecisionResult) {
    constexpr float kMax = std::numeric_limits<float>::max();
    expectReadings({
        {"3.4028235E38", Ok, kMax},
        // Above the largest single but below half an ulp beyond it: rounds down.
        {"3.40282356E38", Ok, kMax},
        {"-3.40282356E38", Ok, -kMax},
        {"3.40282357E38", Overflow},
        {"1E39", Overflow},
        {"-1E39", Overflow},
        {"1E39!", Overflow},
        {"1E39#", Overflow},
        {"1E400", Overflow},
        {"1E99999999999999999999", Overflow},
        {std::string(40, '9'), Overflow},
        {"1" + std::string(30, '0'), Ok, 1e30f},
        // Too small: towards zero, silently, denormals included.
        {"1E-50", Ok, 0.0f},
        {"-1E-50", Ok, -0.0f},
        {"1E-400", Ok, 0.0f},
        {"1E-99999999999999999999", Ok, 0.0f},
        {"1.401298464324817E-45", Ok, std::numeric_limits<float>::denorm_min()},
        {"1E-39", Ok, viaDouble(1e-39)},
    });
}

// Only 18 significant digits count; later ones only move the point. The
// digits come to single precision through double, and that double rounding
// shows in ties.
TEST(NumberReader, SignificantDigitsAndRoundingThroughDouble) {
    expectReadings({
        // 16777217 lies halfway between two singles; ties go to the even 16777216.
        {"16777217", Ok, 16777216.0f},
        {"16777217.00001", Ok, 16777218.0f},
        // Just above the double halfway between 1 + 2^-24 and the next
        // double, but only from the 19th digit on: read to 18 digits it stays
        // below, becomes the single tie 1 + 2^-24 and goes to even, 1; read
        // in full it would become 1.00000012.
        {"1.0000000596046448865", Ok, 1.0f},
        // Leading zeros are not significant digits.
        {"0000000000000000000016777217.00001", Ok, 16777218.0f},
        {".00000000000000000000016777217", Ok, viaDouble(1.6777217e-22)},
        // 1 + 2^-24 + 4.6e-18: straight to single it rounds up, but the
        // double is exactly the tie 1 + 2^-24, which then goes to even, 1.
        {"1.00000005960464478", Ok, 1.0f},
        // Digits beyond 18 before the point scale the value.
        {"1234567890123456789012345", Ok, viaDouble(1.23456789012345678e24)},
        {"12345678901234567890123456789012345678", Ok, viaDouble(1.23456789012345678e37)},
    });
}

}  // namespace
}  // namespace shuntcalc
