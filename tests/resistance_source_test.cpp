// The resistance from a meter's voltage drop or from the range of a meter
// the shunt extends: the stored bits against the same quotients worked out
// exactly on integers and rounded as the program rounds them, first to the
// extended format and then to a single; the values as --drop and --meter
// are written; and the currents at which no resistance can be had.
#include "cli/calculating/resistance_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/bit_cast.h"
#include "cli/calculating/calculation.h"

namespace shuntcalc::cli {
namespace {

std::uint32_t bitsOf(float value) { return bitCast<std::uint32_t>(value); }

// A positive single as m * 2^e with an integer m of 24 bits.
struct Parts {
    std::uint64_t m;
    int e;
};
Parts partsOf(float value) {
    int exponent = 0;
    const float fraction = std::frexp(value, &exponent);
    return {static_cast<std::uint64_t>(std::ldexp(fraction, 24)), exponent - 24};
}

// num / den * 2^exp, exact, rounded to nearest even to a 64-bit significand
// and then to a 24-bit one, the result in the normal single range: binary
// long division one bit at a time, the remainder staying below 2 den, so
// the integers need to be below 2^60.
float roundedTwice(std::uint64_t num, std::uint64_t den, int exp) {
    EXPECT_LT(num, std::uint64_t{1} << 60) << "the model's integers are too short for this case";
    EXPECT_LT(den, std::uint64_t{1} << 60) << "the model's integers are too short for this case";
    int e = exp;
    while (num < den) {
        num <<= 1;
        --e;
    }
    while (num >= 2 * den) {
        den <<= 1;
        ++e;
    }
    // The quotient now lies in [1, 2): 64 bits of it, the rounding bit after them, and the rest.
    std::uint64_t remainder = num;
    std::uint64_t m = 0;
    auto nextBit = [&] {
        const bool bit = remainder >= den;
        if (bit) remainder -= den;
        remainder <<= 1;
        return bit;
    };
    for (int i = 0; i < 64; ++i) m = (m << 1) | (nextBit() ? 1 : 0);
    const bool roundBit = nextBit();
    const bool sticky = remainder != 0;
    e -= 63;  // the value is m * 2^e
    if (roundBit && (sticky || (m & 1) != 0)) {
        if (++m == 0) {
            m = std::uint64_t{1} << 63;
            ++e;
        }
    }
    std::uint64_t m24 = m >> 40;
    const bool roundBit24 = ((m >> 39) & 1) != 0;
    const bool sticky24 = (m & ((std::uint64_t{1} << 39) - 1)) != 0;
    if (roundBit24 && (sticky24 || (m24 & 1) != 0)) ++m24;
    return std::ldexp(static_cast<float>(m24), e + 40);
}

float exactDrop(float drop, bool volts, float current) {
    const Parts u = partsOf(drop);
    const Parts i = partsOf(current);
    return roundedTwice(u.m, i.m * (volts ? 1 : 1000), u.e - i.e);
}

float exactMeter(float im, float rm, float current) {
    const Parts a = partsOf(im);
    const Parts r = partsOf(rm);
    const Parts i = partsOf(current);
    const int low = std::min(a.e, i.e);
    EXPECT_LT(i.e - low, 36) << "the model's difference would not fit";
    EXPECT_LT(a.e - low, 36) << "the model's difference would not fit";
    const std::uint64_t difference = (i.m << (i.e - low)) - (a.m << (a.e - low));
    return roundedTwice(a.m * r.m, difference, a.e + r.e - low);
}

TEST(ResistanceSource, TheDropGivesTheQuotientRoundedOnceToExtendedAndOnceToASingle) {
    struct Row {
        float drop;
        bool volts;
        float current;
    };
    const std::vector<Row> rows = {
        {75.0f, false, 50.0f},  {60.0f, false, 20.0f},   {100.0f, false, 7.0f},  {150.0f, false, 3.0f},
        {75.0f, false, 0.3f},   {1.0f, false, 3.0f},     {75.0f, false, 1e-3f},  {100.0f, false, 1e5f},
        {0.075f, true, 50.0f},  {0.06f, true, 7.0f},     {0.15f, true, 0.7f},    {45.5f, false, 13.3f},
        {59.999f, false, 1.1f}, {0.0001f, true, 123.4f}, {1e4f, false, 0.017f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.drop << (row.volts ? " V at " : " mV at ") << row.current << " A");
        const float stored = resistanceFrom(VoltageDrop{row.drop, row.volts}, row.current);
        EXPECT_EQ(bitsOf(stored), bitsOf(exactDrop(row.drop, row.volts, row.current)));
    }
    // The meter's usual 75 mV at 50 A is the 1.5 mΩ shunt, whichever unit.
    EXPECT_EQ(resistanceFrom(VoltageDrop{75.0f, false}, 50.0f), 0.0015f);
    EXPECT_EQ(resistanceFrom(VoltageDrop{0.075f, true}, 50.0f), 0.0015f);
}

TEST(ResistanceSource, TheMeterGivesItsShuntRoundedOnceToExtendedAndOnceToASingle) {
    struct Row {
        float im, rm, current;
    };
    const std::vector<Row> rows = {
        {0.001f, 100.0f, 1.0f}, {0.05f, 1.2f, 10.0f},   {1.0f, 0.5f, 30.0f},    {1e-4f, 1500.0f, 0.1f},
        {10.0f, 0.01f, 10.5f},  {0.5f, 2.0f, 0.75f},    {0.1f, 0.3f, 0.7f},     {2e-5f, 3000.0f, 5.0f},
        {1.0f, 1.0f, 1.0000001f}, {0.0075f, 40.0f, 3.3f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.im << " A, " << row.rm << " ohm at " << row.current << " A");
        const float stored = resistanceFrom(MeterRange{row.im, row.rm}, row.current);
        EXPECT_EQ(bitsOf(stored), bitsOf(exactMeter(row.im, row.rm, row.current)));
    }
}

TEST(ResistanceSource, RandomDropsAndMetersAgreeWithTheExactQuotients) {
    // Meters from 10 mV to 1 V or 10 uA to 10 A, currents up to a thousand
    // times more, drawn the same on every run.
    std::mt19937 random(18);
    std::uniform_real_distribution<float> decades(0.0f, 3.0f);
    for (int i = 0; i < 5000; ++i) {
        const float drop = std::pow(10.0f, 1.0f + decades(random));
        const float im = std::pow(10.0f, -5.0f + 2.0f * decades(random));
        const float rm = std::pow(10.0f, -1.0f + decades(random));
        const float current = im * std::pow(10.0f, 0.01f + decades(random));
        SCOPED_TRACE(::testing::Message() << drop << " mV, " << im << " A, " << rm << " ohm, at " << current << " A");
        ASSERT_EQ(bitsOf(resistanceFrom(VoltageDrop{drop, false}, current)), bitsOf(exactDrop(drop, false, current)));
        ASSERT_EQ(bitsOf(resistanceFrom(VoltageDrop{drop / 1000.0f, true}, current)),
                  bitsOf(exactDrop(drop / 1000.0f, true, current)));
        ASSERT_EQ(bitsOf(resistanceFrom(MeterRange{im, rm}, current)), bitsOf(exactMeter(im, rm, current)));
    }
}

TEST(ResistanceSource, CurrentsThatGiveNoResistanceSayWhy) {
    struct Row {
        ResistanceSource source;
        float current;
        const char* message;
    };
    const std::vector<Row> rows = {
        {VoltageDrop{75.0f, false}, 0.0f, "cannot compute the resistance: the current is 0 (division by zero)"},
        {VoltageDrop{0.0f, false}, 0.0f,
         "cannot compute the resistance: the current and the voltage drop are 0 (0 divided by 0)"},
        {VoltageDrop{1e38f, false}, 1e-30f,
         "cannot compute the resistance: it is beyond the single-precision range, about 3.4E+38 (overflow)"},
        {MeterRange{1.0f, 100.0f}, 1.0f,
         "--meter: the current of 1 A does not exceed the meter's full-scale current of 1 A"},
        {MeterRange{1.0f, 100.0f}, 0.5f,
         "--meter: the current of 0.5 A does not exceed the meter's full-scale current of 1 A"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        std::string message = "no error";
        try {
            (void)resistanceFrom(row.source, row.current);
        } catch (const CalculationError& error) {
            message = error.what();
        }
        EXPECT_EQ(message, row.message);
    }
}

TEST(ResistanceSource, DropsAndMetersAsTheyAreWritten) {
    struct DropRow {
        const char* text;
        std::vector<float> values;
        bool volts;
        const char* problem;
    };
    const std::vector<DropRow> drops = {
        {"75", {75.0f}, false, ""},
        {"75mV", {75.0f}, false, ""},
        {"75 mV ", {75.0f}, false, ""},
        {"0.075V", {0.075f}, true, ""},
        {"60,75,100mV", {60.0f, 75.0f, 100.0f}, false, ""},
        {"60:100:20mV", {60.0f, 80.0f, 100.0f}, false, ""},
        {"0.06,0.075V", {0.06f, 0.075f}, true, ""},
        {"mV", {}, false, "--drop: 'mV' has a unit and no number"},
        {"0,075V", {}, true, "--drop: '0,075V' is not a number: the decimal point is '.'"},
        // The unit in any case.
        {"75mv", {75.0f}, false, ""},
        {"75MV", {75.0f}, false, ""},
        {"75 Mv", {75.0f}, false, ""},
        {"75v", {75.0f}, true, ""},
        {"0.075 v ", {0.075f}, true, ""},
        {"60, 75mv", {60.0f, 75.0f}, false, ""},
        {"v", {}, true, "--drop: 'v' has a unit and no number"},
        // Two whole numbers joined by a comma alone are a decimal comma, as
        // for every number, with a unit too (60.75 mV, 1.5 V).
        {"60,75mV", {}, false,
         "--drop: '60,75mV' is not a number: the decimal point is '.' (for a list of 60 and 75, write '60, 75mV' or "
         "60.0,75mV)"},
        {"1,5V", {}, true,
         "--drop: '1,5V' is not a number: the decimal point is '.' (for a list of 1 and 5, write '1, 5V' or 1.0,5V)"},
        {"60, 75mV", {60.0f, 75.0f}, false, ""},
        {"60,75", {}, false,
         "--drop: '60,75' is not a number: the decimal point is '.' (for a list of 60 and 75, write '60, 75' or 60.0,75)"},
        {"60, 75", {60.0f, 75.0f}, false, ""},
        // The unit goes once, after the last value.
        {"60mV,75mV", {}, false, "--drop: '60mV,75mV': the unit goes once, at the end: '60, 75mV'"},
        {"60mv, 75", {}, false, "--drop: '60mv, 75': the unit goes once, at the end: '60, 75mv'"},
        {"60mV,75mV,100mV", {}, false, "--drop: '60mV,75mV,100mV': the unit goes once, at the end: 60,75,100mV"},
        {"60mV:100mV:20mV", {}, false, "--drop: '60mV:100mV:20mV': the unit goes once, at the end: 60:100:20mV"},
        {"0.06V,0.075V,0.1V", {}, true, "--drop: '0.06V,0.075V,0.1V': the unit goes once, at the end: 0.06,0.075,0.1V"},
        {"60mV,0.075V", {}, true, "--drop: '60mV,0.075V': the unit goes once, at the end, the same for every value"},
        {"-,75mV", {}, false, "--drop: '-' is not a number: it has no digit"},
    };
    for (const DropRow& row : drops) {
        SCOPED_TRACE(row.text);
        const DropReading reading = readDrop(row.text);
        EXPECT_EQ(reading.numbers.problem, row.problem);
        EXPECT_EQ(reading.numbers.values, row.values);
        EXPECT_EQ(reading.volts, row.volts);
    }

    struct MeterRow {
        const char* text;
        float im, rm;
        const char* problem;
    };
    const std::string notAPair = "' is not IM,RM, the full-scale current and the resistance of the meter (the decimal point is '.')";
    const std::vector<MeterRow> meters = {
        {"0.001,100", 0.001f, 100.0f, ""},
        {" 1 , 0.5 ", 1.0f, 0.5f, ""},
        // Its comma is its own: two whole numbers are its pair.
        {"1,5", 1.0f, 5.0f, ""},
        {"-1,5", -1.0f, 5.0f, ""},
        {"-,5", 0, 0, "--meter: '-' is not a number: it has no digit"},
        {"1", 0, 0, "--meter: '1"},
        {"1,2,3", 0, 0, "--meter: '1,2,3"},
        {"0,05", 0, 0, "--meter: '0,05"},
        {",5", 0, 0, "--meter: the value is empty"},
        {"x,5", 0, 0, "--meter: 'x' is not a number (Redo from start)"},
    };
    for (const MeterRow& row : meters) {
        SCOPED_TRACE(row.text);
        const MeterReading reading = readMeter(row.text);
        std::string problem = row.problem;
        if (problem.starts_with("--meter: '") && problem.find(' ', 10) == std::string::npos) problem += notAPair;
        EXPECT_EQ(reading.problem, problem);
        if (problem.empty()) {
            EXPECT_EQ(reading.meter.current, row.im);
            EXPECT_EQ(reading.meter.resistance, row.rm);
        }
    }
}

TEST(ResistanceSource, OnlyInputsWithACurrentAndNoResistanceTakeIt) {
    const ResistanceSource drop = VoltageDrop{75.0f, false};
    Inputs withCurrent;
    withCurrent[Input::Current] = 50.0f;
    EXPECT_EQ(withSourcedResistance(withCurrent, drop)[Input::Resistance], 0.0015f);
    EXPECT_FALSE(withSourcedResistance(withCurrent, std::nullopt).has(Input::Resistance));
    Inputs withResistance = withCurrent;
    withResistance[Input::Resistance] = 0.002f;
    EXPECT_EQ(withSourcedResistance(withResistance, drop)[Input::Resistance], 0.002f);
    EXPECT_FALSE(withSourcedResistance(Inputs{}, drop).has(Input::Resistance));
    EXPECT_EQ(sourceMissing(Inputs{}, drop, Naming::Option), "missing --current (--ih): the resistance from --drop needs it");
    EXPECT_EQ(sourceMissing(Inputs{}, MeterRange{}, Naming::Column), "missing current: the resistance from --meter needs it");
    EXPECT_EQ(sourceMissing(withCurrent, drop, Naming::Option), std::nullopt);
}

}  // namespace
}  // namespace shuntcalc::cli
