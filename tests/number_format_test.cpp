#include "console/numbers/number_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "base/bit_cast.h"
#include "console/screen/cp866.h"
#include "console/screen/screen.h"

namespace shuntcalc {
namespace {

struct FormatCase {
    const char* label;
    float value;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.label; }

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, WritesSignBodyAndTrailingBlank) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(formatNumber(c.value), c.text) << c.label;
}

// The reference examples of the format, each value first stored in single precision.
INSTANTIATE_TEST_SUITE_P(Examples, FormatNumberTest,
    ::testing::Values(
        FormatCase{"0.0175", 0.0175f, " .0175 "},
        FormatCase{"0.4", 0.4f, " .4 "},
        FormatCase{"1.05 stored as 1.04999995", 1.05f, " 1.05 "},
        FormatCase{"25", 25.0f, " 25 "},
        FormatCase{"1230", 1230.0f, " 1230 "},
        FormatCase{"0.00075", 0.00075f, " .00075 "},
        FormatCase{"0.000015", 0.000015f, " .000015 "},
        FormatCase{"0.0000001", 0.0000001f, " .0000001 "},
        FormatCase{"0.00000015", 0.00000015f, " 1.5E-07 "},
        FormatCase{"123456789 stored as 123456792", 123456789.0f, " 1.234568E+08 "},
        FormatCase{"10000000", 10000000.0f, " 1E+07 "},
        FormatCase{"1234567.5 eighth digit 5", 1234567.5f, " 1234568 "},
        FormatCase{"0.01234567", 0.01234567f, " 1.234567E-02 "},
        FormatCase{"2/3", 2.0f / 3.0f, " .6666667 "},
        FormatCase{"pi", 3.1415927f, " 3.141593 "},
        FormatCase{"-3.2", -3.2f, "-3.2 "},
        FormatCase{"0", 0.0f, " 0 "}));

// Where fixed notation stops: at most seven digits before the point and at
// most seven places after it.
INSTANTIATE_TEST_SUITE_P(NotationBoundaries, FormatNumberTest,
    ::testing::Values(
        FormatCase{"p = 7 is fixed", 9999999.0f, " 9999999 "},
        FormatCase{"p = 8 is E", 10000000.0f, " 1E+07 "},
        FormatCase{"k = -7 is fixed", 0.1234567f, " .1234567 "},
        FormatCase{"k = -8 is E", 0.01234567f, " 1.234567E-02 "},
        FormatCase{"a single digit seven places after the point", 0.0000001f * 3.0f, " .0000003 "},
        FormatCase{"1.5E+07 keeps its point", 15000000.0f, " 1.5E+07 "},
        FormatCase{"trailing zeros become the exponent", 12300000.0f, " 1.23E+07 "},
        FormatCase{"integer digits then zeros", 4560000.0f, " 4560000 "},
        FormatCase{"negative E notation", -123456789.0f, "-1.234568E+08 "},
        FormatCase{"negative fraction has no leading zero", -0.5f, "-.5 "},
        FormatCase{"one", 1.0f, " 1 "}));

INSTANTIATE_TEST_SUITE_P(EdgeCases, FormatNumberTest,
    ::testing::Values(
        FormatCase{"negative zero prints as zero", -0.0f, " 0 "},
        FormatCase{"carry through nines into a new digit", 4999999.5f, " 5000000 "},
        FormatCase{"carry out of the first digit into the next decade", 1e-22f, " 1E-22 "},
        FormatCase{"largest value just below one", bitCast<float>(std::uint32_t{0x3F7FFFFF}), " .9999999 "},
        FormatCase{"smallest denormal", std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
        FormatCase{"smallest normal", std::numeric_limits<float>::min(), " 1.175494E-38 "},
        FormatCase{"largest finite", std::numeric_limits<float>::max(), " 3.402823E+38 "},
        FormatCase{"negative largest finite", -std::numeric_limits<float>::max(), "-3.402823E+38 "},
        // An eighth digit 5 with nothing after it always rounds up: a
        // correctly rounding conversion would round these ties to even.
        FormatCase{"tie rounds up, not to even", 1234568.5f, " 1234569 "},
        FormatCase{"tie in E notation rounds up", 0.00048828125f, " 4.882813E-04 "},
        // Values rounded to three digits for display never show the
        // representation error of single precision.
        FormatCase{"three-digit 0.123", 0.123f, " .123 "},
        FormatCase{"three-digit 1250", 1250.0f, " 1250 "},
        FormatCase{"three-digit 0.0000456", 0.0000456f, " .0000456 "}));

TEST(FormatNumber, LengthStaysWithinThreeToFourteen) {
    // A walk over many magnitudes and bit patterns in both signs: the text is
    // always sign + body + blank, with a body of the documented length.
    for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 0x00012345u) {
        for (float value : {bitCast<float>(bits), -bitCast<float>(bits)}) {
            const std::string text = formatNumber(value);
            ASSERT_GE(text.size(), 3u) << text;
            ASSERT_LE(text.size(), 14u) << text;
            ASSERT_EQ(text.front(), value < 0 ? '-' : ' ') << text;
            ASSERT_EQ(text.back(), ' ') << text;
            const std::string body = text.substr(1, text.size() - 2);
            const bool eNotation = body.find('E') != std::string::npos;
            ASSERT_LE(body.size(), eNotation ? 12u : 8u) << text;
            // Reading the body back gives the value to seven significant digits.
            const double back = std::stod(body);
            const double magnitude = value < 0 ? -static_cast<double>(value) : static_cast<double>(value);
            ASSERT_NEAR(back / magnitude, 1.0, 5.1e-7) << text;
        }
    }
}

class PrintNumberTest : public ::testing::Test {
protected:
    void SetUp() override { freshScreen(); }
    void TearDown() override { resetConsole(); }
    static void freshScreen() {
        resetConsole();
        setTextMode();
        setColor(14, 1);
        clearScreen();
    }
};

struct PlacementCase {
    int startColumn;
    float value;
    int firstRow, firstColumn;  // where the sign position lands
    int endRow, endColumn;      // the cursor afterwards
};

TEST_F(PrintNumberTest, PlacesTheWholeTextAsOneItem) {
    const PlacementCase cases[] = {
        {75, 123456789.0f, 2, 1, 2, 15},  // 14 characters do not fit into columns 75..80
        {75, 25.0f, 1, 75, 1, 79},        // 4 characters do
        {67, 123456789.0f, 1, 67, 1, 81}, // exactly fits: pending wrap
        {78, 25.0f, 2, 1, 2, 5},          // the trailing blank counts in the length
        {1, -3.2f, 1, 1, 1, 6},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "column " << c.startColumn << " value " << c.value);
        freshScreen();
        printText(cp866("ток"));
        setColumn(c.startColumn);
        printNumber(c.value);
        const std::string text = formatNumber(c.value);
        const Frame& frame = currentFrame();
        std::string written;
        for (std::size_t i = 0; i < text.size(); ++i)
            written += static_cast<char>(frame.cells[static_cast<std::size_t>(c.firstRow - 1)][static_cast<std::size_t>(c.firstColumn - 1) + i].ch);
        EXPECT_EQ(written, text);
        EXPECT_EQ(frame.cursorRow, c.endRow);
        EXPECT_EQ(frame.cursorCol, c.endColumn);
        EXPECT_EQ(frame.cells[static_cast<std::size_t>(c.firstRow - 1)][static_cast<std::size_t>(c.firstColumn)].attr, 0x1E);
    }
}

}  // namespace
}  // namespace shuntcalc
