// The parameter set starts empty, and the material table gives exactly the
// stored singles its rows promise, matched only by the exact code bytes.

#include <gtest/gtest.h>

#include <cmath>
#include <span>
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

TEST(ParamsTest, FreshParameterSetHoldsPositiveZerosAndEmptyCodes) {
    const ParamSet fresh;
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
    std::uint32_t densityBits;
};

// The menu's five in their lookup order, then the command line's alloys:
// the bits of every stored single, so that a changed digit shows. The p in
// the nichrome and solder labels is a Latin p.
constexpr MaterialRow kExpectedRows[] = {
    {"cu", " Медь:", 0x3C8F5C29, 0x3ECCCCCD, 0x410F5C29},
    {"al", " Алюминий:", 0x3CE56042, 0x3EFAE148, 0x402CCCCD},
    {"st", " Сталь:", 0x3DC8B439, 0x3F1EB852, 0x40FB3333},
    {"ni", " Нихpом:", 0x3F866666, 0x3C75C28F, 0x41066666},
    {"pr", " Пpипой:", 0x3E19999A, 0x3ECCCCCD, 0x41080000},
    {"manganin", " Манганин:", 0x3EF0A3D7, 0x3951B717, 0x41066666},
    {"constantan", " Константан:", 0x3EF5C28F, 0x3951B717, 0x410E6666},
};
constexpr std::size_t kMenuRows = 5;

TEST(ParamsTest, TableRowsComeInLookupOrderWithExactLabelsAndBits) {
    ASSERT_EQ(kMaterials.size(), std::size(kExpectedRows));
    ASSERT_EQ(kMenuMaterials.size(), kMenuRows);
    for (std::size_t i = 0; i < kMaterials.size(); ++i) {
        const MaterialRow& want = kExpectedRows[i];
        const Material& row = kMaterials[i];
        SCOPED_TRACE(std::string(want.code));
        EXPECT_EQ(row.code, want.code);
        EXPECT_EQ(row.label, want.label);
        EXPECT_EQ(bitsOf(row.ro), want.roBits);
        EXPECT_EQ(bitsOf(row.tc), want.tcBits);
        EXPECT_EQ(bitsOf(row.density), want.densityBits);
        // The menu knows its five alone; the command line every row.
        EXPECT_EQ(findMaterial(want.code), i < kMenuRows ? &row : nullptr);
        EXPECT_EQ(findAnyMaterial(want.code), &row);
    }
}

TEST(ParamsTest, SelectingAMaterialStoresItsBitsAndTouchesNothingElse) {
    for (const MaterialRow& want : std::span(kExpectedRows).first(kMenuRows)) {
        SCOPED_TRACE(std::string(want.code));
        ParamSet params{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, "xy", "zz", "qq"};

        selectMaterial(params, want.code);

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

TEST(ParamsTest, OnlyTheExactCodeBytesMatch) {
    using namespace std::string_literals;
    const std::string misses[] = {"CU", "Cu", "cU", "c", "cu ", " cu", "cuu", "ro", "", "cu\0"s, "\0cu"s, "ал"};
    for (const std::string& code : misses) {
        SCOPED_TRACE(::testing::PrintToString(code));
        EXPECT_EQ(findMaterial(code), nullptr);

        ParamSet params;
        selectMaterial(params, code);  // at start-up nothing was selected: both stay 0
        EXPECT_EQ(bitsOf(params.ro), 0u);
        EXPECT_EQ(bitsOf(params.tc), 0u);

        selectMaterial(params, "ni");
        selectMaterial(params, code);  // an earlier selection stays in force
        EXPECT_EQ(bitsOf(params.ro), 0x3F866666u);
        EXPECT_EQ(bitsOf(params.tc), 0x3C75C28Fu);
    }
}

TEST(ParamsTest, SolderAndCopperShareTheirCoefficient) {
    ParamSet params;
    selectMaterial(params, "pr");
    EXPECT_EQ(params.ro, 0.15f);
    EXPECT_EQ(params.tc, 0.4f);
    selectMaterial(params, "cu");
    EXPECT_EQ(params.ro, 0.0175f);
    EXPECT_EQ(params.tc, 0.4f);
}

}  // namespace
}  // namespace shuntcalc
