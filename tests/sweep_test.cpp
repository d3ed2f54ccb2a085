// Number inputs given as lists and ranges: how many values a range has when
// its step has no exact single, the values themselves, and each way a sweep
// can be written wrong, down to a decimal comma taken for a list and a
// step finer than the singles.
#include "cli/reading/sweep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/bit_cast.h"

namespace shuntcalc::cli {
namespace {

std::vector<std::uint32_t> bitsOf(const std::vector<float>& values) {
    std::vector<std::uint32_t> bits;
    for (float value : values) bits.push_back(bitCast<std::uint32_t>(value));
    return bits;
}

TEST(Sweep, RangesTakeInBothEndsAndListsTheirItems) {
    struct Row {
        const char* text;
        std::vector<float> values;
        bool sweep;
    };
    const std::vector<Row> rows = {
        {"7", {7.0f}, false},
        {"5:20:5", {5.0f, 10.0f, 15.0f, 20.0f}, true},
        {"20:5:-5", {20.0f, 15.0f, 10.0f, 5.0f}, true},
        // A step with no exact single still lands on the singles one types.
        {"0.1:0.5:0.1", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, true},
        {".5:-.5:-.25", {0.5f, 0.25f, 0.0f, -0.25f, -0.5f}, true},
        {"1:2:0.25", {1.0f, 1.25f, 1.5f, 1.75f, 2.0f}, true},
        // An end the steps pass over is not a value.
        {"0:1:0.4", {0.0f, 0.4f, 0.8f}, true},
        {"0:1:0.7", {0.0f, 0.7f}, true},
        {"0:0.9:0.3", {0.0f, 0.3f, 0.6f, 0.90000004f}, true},  // 3 * 0.3f, stored: the single above 0.9f
        {"1000:1000.5:0.1", {1000.0f, 1000.1f, 1000.2f, 1000.3f, 1000.4f, 1000.5f}, true},
        {"5:5:1", {5.0f}, true},
        {"5,10,20", {5.0f, 10.0f, 20.0f}, true},
        // Two whole numbers make a list with a blank after the comma, a
        // point, an exponent or a third item.
        {"0, 5", {0.0f, 5.0f}, true},
        {"1,\t5", {1.0f, 5.0f}, true},
        {"1 ,5", {1.0f, 5.0f}, true},
        {"1.0,5", {1.0f, 5.0f}, true},
        {"1,5.", {1.0f, 5.0f}, true},
        {"1,5E1", {1.0f, 50.0f}, true},
        {"&H1,5", {1.0f, 5.0f}, true},
        {"1,5,2", {1.0f, 5.0f, 2.0f}, true},
        {"1.5, 2.5 ,&H10,1E1", {1.5f, 2.5f, 16.0f, 10.0f}, true},
        // Steps as fine as the singles there, up or down.
        {"16777216:16777224:2", {16777216.0f, 16777218.0f, 16777220.0f, 16777222.0f, 16777224.0f}, true},
        {"-1:-1.0000002:-0.00000011920929", {-1.0f, -1.00000012f, -1.00000024f}, true},
        {"3", {3.0f}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const SweepReading reading = readSweep(row.text, "--ih");
        EXPECT_EQ(reading.problem, "");
        EXPECT_EQ(bitsOf(reading.values), bitsOf(row.values));
        EXPECT_EQ(reading.sweep, row.sweep);
    }
}

TEST(Sweep, LongRangesCountTheirStepsAsWholeNumbers) {
    struct Row {
        const char* text;
        std::size_t count;
        float last;
    };
    const std::vector<Row> rows = {
        {"0:100:0.01", 10001, 100.0f},
        {"0.001:1:0.001", 1000, 1.0f},
        {"-1:1:0.001", 2001, 1.0f},
        {"0:999999:1", 1000000, 999999.0f},
        {"1E-6:1E-3:1E-6", 1000, 1e-3f},
        // -0 and 0 are one point, not a repeat.
        {"-0:0:1", 1, 0.0f},
        {"0:-0:-1", 1, 0.0f},
        {"-0:1:1", 2, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const SweepReading reading = readSweep(row.text, "--ih");
        ASSERT_EQ(reading.problem, "");
        EXPECT_EQ(reading.values.size(), row.count);
        EXPECT_NEAR(reading.values.back(), row.last, row.last * 1e-5f);
    }
}

TEST(Sweep, WrongSweepsSayWhatIsWrong) {
    struct Row {
        const char* text;
        const char* problem;
    };
    const std::vector<Row> rows = {
        {"5:20:0", "--ih: '5:20:0': the step is 0"},
        {"5:5:0", "--ih: '5:5:0': the step is 0"},
        {"20:5:5", "--ih: '20:5:5': a step of 5 never goes from 20 to 5"},
        {"5:20:-5", "--ih: '5:20:-5': a step of -5 never goes from 5 to 20"},
        {"5:20", "--ih: '5:20' is not START:STOP:STEP"},
        {"5:20:5:1", "--ih: '5:20:5:1' is not START:STOP:STEP"},
        {"5::1", "--ih: the value is empty"},
        {"5:x:1", "--ih: 'x' is not a number (Redo from start)"},
        {"0:1E9:1", "--ih: '0:1E9:1' has more than 1000000 values"},
        {"0:1:1E-7", "--ih: '0:1:1E-7' has more than 1000000 values"},
        {"1.5,2:3:1", "--ih: '1.5,2:3:1' is a list or a range, not both"},
        {"5,,10", "--ih: the value is empty"},
        {"5,", "--ih: the value is empty"},
        {"5,abc", "--ih: 'abc' is not a number (Redo from start)"},
        {"1,1E39", "--ih: '1E39' is beyond the single-precision range, about 3.4E+38 (Overflow)"},
        // A decimal comma: an item after the split that begins with 0 and a digit.
        {"0,001", "--ih: '0,001' is not a number: the decimal point is '.'"},
        {"1,05", "--ih: '1,05' is not a number: the decimal point is '.'"},
        {"12, 0005", "--ih: '12, 0005' is not a number: the decimal point is '.'"},
        {"5,10,007", "--ih: '5,10,007' is not a number: the decimal point is '.'"},
        {"0,05:1:0,05", "--ih: '0,05:1:0,05' is not a number: the decimal point is '.'"},
        {"0,05:1", "--ih: '0,05:1' is not a number: the decimal point is '.'"},
        // Two whole numbers joined by a comma alone are a number with a
        // decimal comma, with the two ways to write them as a list.
        {"0,5", "--ih: '0,5' is not a number: the decimal point is '.' (for a list of 0 and 5, write '0, 5' or 0.0,5)"},
        {"1,5", "--ih: '1,5' is not a number: the decimal point is '.' (for a list of 1 and 5, write '1, 5' or 1.0,5)"},
        {" 12,75 ", "--ih: ' 12,75 ' is not a number: the decimal point is '.' (for a list of 12 and 75, write '12, 75' or 12.0,75)"},
        {"-1,5", "--ih: '-1,5' is not a number: the decimal point is '.' (for a list of -1 and 5, write '-1, 5' or -1.0,5)"},
        {"+1,5", "--ih: '+1,5' is not a number: the decimal point is '.' (for a list of +1 and 5, write '+1, 5' or +1.0,5)"},
        {"1,5:3:1", "--ih: '1,5:3:1' is not a number: the decimal point is '.'"},
        {"1:3:0,5", "--ih: '1:3:0,5' is not a number: the decimal point is '.'"},
        // A value with no digit is no number, though the prompt reads it as 0.
        {"-", "--ih: '-' is not a number: it has no digit"},
        {"+", "--ih: '+' is not a number: it has no digit"},
        {".", "--ih: '.' is not a number: it has no digit"},
        {"- .", "--ih: '- .' is not a number: it has no digit"},
        {"&H", "--ih: '&H' is not a number: it has no digit"},
        {"&o", "--ih: '&o' is not a number: it has no digit"},
        {"&", "--ih: '&' is not a number: it has no digit"},
        {"!", "--ih: '!' is not a number: it has no digit"},
        {"5, -", "--ih: ' -' is not a number: it has no digit"},
        {"-:1:1", "--ih: '-' is not a number: it has no digit"},
        {"0:1:.", "--ih: '.' is not a number: it has no digit"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const SweepReading reading = readSweep(row.text, "--ih");
        EXPECT_EQ(reading.problem, row.problem);
        EXPECT_TRUE(reading.values.empty());
    }
}

TEST(Sweep, ARangeWhosePointsWouldRepeatIsRefused) {
    // Each point is stored as a single, so a step below the spacing of the
    // singles around a point gives that point twice: a table with repeated
    // rows that looks like it has the steps asked for.
    struct Row {
        const char* text;
        const char* problem;
    };
    const std::vector<Row> rows = {
        {"1:1.0000001:1e-9", "--ih: '1:1.0000001:1e-9': the step is finer than the singles near 1 (points would repeat)"},
        {"16777216:16777220:1",
         "--ih: '16777216:16777220:1': the step is finer than the singles near 16777216 (points would repeat)"},
        // The singles thin out above 2^24 partway along.
        {"16777200:16777300:1",
         "--ih: '16777200:16777300:1': the step is finer than the singles near 16777216 (points would repeat)"},
        {"16777220:16777210:-1",
         "--ih: '16777220:16777210:-1': the step is finer than the singles near 16777220 (points would repeat)"},
        {"-16777216:-16777220:-1",
         "--ih: '-16777216:-16777220:-1': the step is finer than the singles near -16777216 (points would repeat)"},
        {"-1:-0.9999999:1e-8", "--ih: '-1:-0.9999999:1e-8': the step is finer than the singles near -1 (points would repeat)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const SweepReading reading = readSweep(row.text, "--ih");
        EXPECT_EQ(reading.problem, row.problem);
        EXPECT_TRUE(reading.values.empty());
    }
}

TEST(Sweep, ARangeBeyondTheSingleRangeIsRefused) {
    // The end is within a thousandth of a step of the third point, so the
    // third point is taken, and it lies beyond the largest single.
    const SweepReading reading = readSweep("3E38:3.4028234E38:2.0146E37", "--th");
    EXPECT_EQ(reading.problem,
              "--th: '3E38:3.4028234E38:2.0146E37' goes beyond the single-precision range, about 3.4E+38 (Overflow)");
}

}  // namespace
}  // namespace shuntcalc::cli
