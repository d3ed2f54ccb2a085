// The parameter set starts empty, and the material table gives exactly the
// stored singles its rows promise, matched only by the exact code bytes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/bit_cast.h"
#include "base/params.h"

namespace shuntcalc {
namespace {

// Checks the parameter set and the material table against singles written out as raw bits. Floats
// pass through bitsOf where equality would be too loose, so a wrong last place or a negative zero
// fails. selectMaterial takes a code and writes its result into the shared params, which is why
// SetUp empties that set before each test. kExpectedRows feeds both the table test and the
// selection test, and its order must follow the table's.
std::uint32_t bitsOf(float value) { return bitCast<std::uint32_t>(value); }

class ParamsTest : public ::testing::Test {
protected:
    void SetUp() override { params = ParamSet{}; }
};

TEST_F(ParamsTest, FreshParameterSetHoldsPositiveZerosAndEmptyCodes) {
    const ParamSet fresh;
    // Comparing the floats themselves would let -0.0 pass, since it equals 0.0; its bits are
    // 0x80000000.
    for (float value : {fresh.rh, fresh.ih, fresh.th, fresh.dh, fresh.hh, fresh.wh, fresh.lh, fresh.ro,
                        fresh.ss, fresh.sp, fresh.tc, fresh.wr}) {
        EXPECT_EQ(bitsOf(value), 0u);  // +0.0, not -0.0
    }
    EXPECT_TRUE(fresh.materialCode.empty());
    EXPECT_TRUE(fresh.lastCode.empty());
    EXPECT_TRUE(fresh.startCode.empty());
}

struct MaterialRow {
    std::string_view code;
    std::string_view label;
    std::uint32_t roBits;
    std::uint32_t tcBits;
};

// the p in the nichrome and solder labels is a Latin p
constexpr MaterialRow kExpectedRows[] = {
    {"cu", " Медь:", 0x3C8F5C29, 0x3ECCCCCD},
    {"al", " Алюминий:", 0x3CE56042, 0x3EFAE148},
    {"st", " Сталь:", 0x3DC8B439, 0x3F1EB852},
    {"ni", " Нихpом:", 0x3F866666, 0x3C75C28F},
    {"pr", " Пpипой:", 0x3E19999A, 0x3ECCCCCD},
};

TEST_F(ParamsTest, TableRowsComeInLookupOrderWithExactLabelsAndBits) {
    // Fatal on purpose: the loop indexes kExpectedRows by the table's size and would run past its
    // end if the table were longer.
    ASSERT_EQ(kMaterialTable.size(), std::size(kExpectedRows));
    for (std::size_t i = 0; i < kMaterialTable.size(); ++i) {
        const MaterialRow& want = kExpectedRows[i];
        const Material& row = kMaterialTable[i];
        SCOPED_TRACE(std::string(want.code));
        EXPECT_EQ(row.code, want.code);
        EXPECT_EQ(row.label, want.label);
        EXPECT_EQ(bitsOf(row.ro), want.roBits);
        EXPECT_EQ(bitsOf(row.tc), want.tcBits);
    }
}

TEST_F(ParamsTest, SelectingAMaterialStoresItsBitsAndTouchesNothingElse) {
    for (const MaterialRow& want : kExpectedRows) {
        SCOPED_TRACE(std::string(want.code));
        // Distinct values make a stray write show up. ro holds 8 and tc 11, the two numbers absent
        // from the expected list below.
        params = ParamSet{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, "xy", "zz", "qq"};
        // `want` refers into kExpectedRows, so the subtraction gives its row number; with a copy
        // it would be meaningless. The pointer comparison demands the table's own entry.
        ASSERT_EQ(findMaterial(want.code), &kMaterialTable[static_cast<std::size_t>(&want - kExpectedRows)]);

        selectMaterial(want.code);

        EXPECT_EQ(bitsOf(params.ro), want.roBits);
        EXPECT_EQ(bitsOf(params.tc), want.tcBits);
        const float others[] = {params.rh, params.ih, params.th, params.dh, params.hh,
                                params.wh, params.lh, params.ss, params.sp, params.wr};
        const float expected[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 12};
        for (std::size_t i = 0; i < std::size(others); ++i) EXPECT_EQ(others[i], expected[i]) << "field " << i;
        EXPECT_EQ(params.materialCode, "xy");
        EXPECT_EQ(params.lastCode, "zz");
        EXPECT_EQ(params.startCode, "qq");
    }
}

TEST_F(ParamsTest, OnlyTheExactCodeBytesMatch) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL bytes: without it "cu\0" would shrink to "cu" and match.
    const std::string misses[] = {"CU", "Cu", "cU", "c", "cu ", " cu", "cuu", "ro", "", "cu\0"s, "\0cu"s, "ал"};
    for (const std::string& code : misses) {
        SCOPED_TRACE(::testing::PrintToString(code));
        EXPECT_EQ(findMaterial(code), nullptr);

        params = ParamSet{};
        selectMaterial(code);  // at start-up nothing was selected: both stay 0
        EXPECT_EQ(bitsOf(params.ro), 0u);
        EXPECT_EQ(bitsOf(params.tc), 0u);

        // Starting from zeros cannot tell a miss that stores nothing from one that stores 0;
        // starting from nichrome can.
        selectMaterial("ni");
        selectMaterial(code);  // an earlier selection stays in force
        EXPECT_EQ(bitsOf(params.ro), 0x3F866666u);
        EXPECT_EQ(bitsOf(params.tc), 0x3C75C28Fu);
    }
}

TEST_F(ParamsTest, SolderAndCopperShareTheirCoefficient) {
    selectMaterial("pr");
    EXPECT_EQ(params.ro, 0.15f);
    EXPECT_EQ(params.tc, 0.4f);
    // ro must change from 0.15 to 0.0175 here while tc stays 0.4, so the shared coefficient
    // belongs to both rows.
    selectMaterial("cu");
    EXPECT_EQ(params.ro, 0.0175f);
    EXPECT_EQ(params.tc, 0.4f);
}

}  // namespace
}  // namespace shuntcalc
