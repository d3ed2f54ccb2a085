// round3 scales the magnitude into [100, 1000] with single-precision steps,
// so its results are what those steps give, bit for bit, including the
// Overflow for magnitudes too small to scale.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "base/bit_cast.h"
#include "compute/round3.h"
#include "base/fault.h"

namespace shuntcalc {
namespace {

std::uint32_t bitsOf(float value) { return bitCast<std::uint32_t>(value); }

struct Case {
    float input;
    float result;
    const char* why;
};

TEST(Round3Test, RoundsToThreeDigitsThroughItsOwnScaling) {
    const Case cases[] = {
        {0.0f, 0.0f, "loop ends at once"},
        {-0.0f, -0.0f, "a zero is its own sign"},
        {100.0f, 100.0f, "lower end is in the range"},
        {1000.0f, 1000.0f, "upper end is in the range"},
        {999.99994f, 1000.0f, "in range, rounds up"},
        {1000.00006f, 1000.0f, "one division by 10, then 100 over the scale 0.1"},
        {999.5f, 1000.0f, "tie, to even"},
        {100.5f, 100.0f, "tie, to even"},
        {101.5f, 102.0f, "tie, to even"},
        {1234.5f, 1230.0f, ""},
        {-1234.5f, -1230.0f, "the sign comes back"},
        {12345.0f, 12300.0f, ""},
        {100000.0f, 100000.0f, "two divisions by 10 reach exactly 1000"},
        {3.14159f, 3.14f, "the single nearest 3.14"},
        {5.55f, 5.55f, "the single nearest 5.55"},
        {0.1f, 0.1f, "three divisions by 0.1 reach exactly 100"},
        {0.012345f, 0.012299999594688416f, ""},
        {-0.07894f, -0.07890000194311142f, ""},
        {99.95f, 99.9000015258789f, "99.94999694824219 / 0.1 is 999.49994, rounds to 999"},
        {3.4e38f, 3.4000001549684603e38f, "36 divisions by 10"},
        {FLT_MAX, 3.4000001549684603e38f, "the largest single ends at 340.28"},
        {1e-35f, 1.0000004484813977e-35f, "38 divisions by 0.1; the scale carries their rounding"},
        {1.0000005740377401e-36f, 1.0000003946715367e-36f, "the smallest magnitude that still scales"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.input << " (" << c.why << ")");
        float result = 0.0f;
        ASSERT_NO_THROW(result = round3(c.input));
        EXPECT_EQ(bitsOf(result), bitsOf(c.result)) << "got " << result;
    }
}

TEST(Round3Test, MagnitudesTooSmallToScaleAreAnOverflow) {
    const float tooSmall[] = {
        1e-36f,
        std::nextafter(1.0000005740377401e-36f, 0.0f),
        -1e-36f,
        1e-40f,  // a denormal
        FLT_TRUE_MIN,
    };
    for (float value : tooSmall) {
        SCOPED_TRACE(value);
        try {
            round3(value);
            ADD_FAILURE() << "no fault";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.number(), kOverflow);
        }
    }
}

}  // namespace
}  // namespace shuntcalc
