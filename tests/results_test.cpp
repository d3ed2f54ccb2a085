// The results screen drawn from the parameter set: both layouts, the
// material line, the code ro, long rows, and the faults while drawing.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "compute/sizing.h"
#include "base/fault.h"
#include "screens/results.h"
#include "screens/texts.h"
#include "support/row_layout.h"
#include "support/program_fixture.h"
#include "support/reference_inputs.h"
#include "support/text_string.h"

namespace shuntcalc {
namespace {

using testing::ProgramFixture;
using testing::s;
namespace t = texts;

// The twelve numbers bit for bit, so that even a -0 for +0 would show.
std::array<std::uint32_t, 12> numberBits(const ParamSet& p) {
    const float values[12] = {p.rh, p.ih, p.th, p.dh, p.hh, p.wh, p.lh, p.ro, p.ss, p.sp, p.tc, p.wr};
    std::array<std::uint32_t, 12> bits{};
    std::memcpy(bits.data(), values, sizeof values);
    return bits;
}

std::string at(std::string left, int column, const std::string& right) {
    return testing::continuedAt(std::move(left), column, right);
}

// The reference inputs with copper chosen by its code, as after the start-up.
void copperReference() {
    params = testing::referenceInputs("cu", 0.0f);
    params.materialCode = "cu";
}

const std::string kCopperLine = s(" Медь:") + s(t::kResistivityLabel) + " .0175 " + s(t::kResistivityUnit);
const std::string kInputsLine = s(t::kResistanceLabel) + " .001 " + s(t::kResistanceUnit) +
                                s(t::kCurrentLabel) + " 10 " + s(t::kCurrentUnit) +
                                s(t::kOverheatingLabel) + " 50 " + s(t::kOverheatingUnit);
const std::string kErrorLine = s(t::kErrorLabel) + " 20 " + s(t::kPercent);

class ResultsTest : public ProgramFixture {};

TEST_F(ResultsTest, RoundWireLayoutShowsRoundedGeometryAndColumn40) {
    copperReference();
    computeSizing();
    showResults();
    const std::vector<std::string> expected = {
        "",
        kCopperLine,
        kInputsLine,
        "",
        s(t::kLengthLabel) + " 35.7 " + s(t::kMillimetres),
        s(t::kDiameterLabel) + " .892 " + s(t::kMillimetres),
        at(s(t::kSectionLabel) + " .625 " + s(t::kSquareMillimetres), 40,
           s(t::kSurfaceLabel) + " 100 " + s(t::kSquareMillimetres)),
        kErrorLine,
    };
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(row(int(i) + 1), expected[i]) << "row " << i + 1;
    EXPECT_EQ(row(9), "");
    EXPECT_EQ(currentFrame().cursorRow, 9);
    EXPECT_EQ(currentFrame().cursorCol, 1);
}

TEST_F(ResultsTest, StripLayoutShowsThicknessUnroundedAndWidthFromRatio) {
    copperReference();
    params.hh = 1.0f;
    computeSizing();
    params.wh = 777.0f;  // the width shown comes from hh x wr, never from wh
    showResults();
    EXPECT_EQ(row(5), s(t::kLengthLabel) + " 32 " + s(t::kMillimetresSep));
    EXPECT_EQ(row(6), at(s(t::kThicknessLabel) + " 1 " + s(t::kMillimetresSep), 35,
                         s(t::kWidthLabel) + " .561 " + s(t::kMillimetresSep)));
    EXPECT_EQ(row(7), at(s(t::kSectionLabel) + " .561 " + s(t::kSquareMillimetresSep), 35,
                         s(t::kSurfaceLabel) + " 100 " + s(t::kSquareMillimetres)));
    EXPECT_EQ(row(8), kErrorLine);

    params.hh = 0.1234567f;  // a thickness with every digit the format gives
    params.wr = 2.0f;
    showResults();
    EXPECT_EQ(row(6), at(s(t::kThicknessLabel) + " .1234567 " + s(t::kMillimetresSep), 35,
                         s(t::kWidthLabel) + " .247 " + s(t::kMillimetresSep)));
}

TEST_F(ResultsTest, LayoutFollowsZeroOfEitherSignAndNegativeThickness) {
    struct Case { float hh; bool strip; };
    for (const Case c : {Case{0.0f, false}, Case{-0.0f, false}, Case{-2.0f, true}}) {
        copperReference();
        params.hh = c.hh;
        params.wr = 1.0f;
        showResults();
        EXPECT_EQ(row(6).rfind(s(c.strip ? t::kThicknessLabel : t::kDiameterLabel), 0), 0u) << c.hh;
    }
}

TEST_F(ResultsTest, MaterialLineByCode) {
    struct Case { const char* code; std::string line2; };
    const std::vector<Case> cases = {
        {"al", s(" Алюминий:") + s(t::kResistivityLabel)},
        {"pr", s(" Пpипой:") + s(t::kResistivityLabel)},
        {"ro", s(t::kOwnMaterialLabel) + s(t::kResistivityLabel)},
        {"CU", s(t::kResistanceLabel)},  // no material line: line 3 moves up
        {"cu ", s(t::kResistanceLabel)},
    };
    for (const auto& c : cases) {
        copperReference();
        params.materialCode = c.code;
        showResults();
        EXPECT_EQ(row(2).substr(0, c.line2.size()), c.line2) << c.code;
    }
}

TEST_F(ResultsTest, CodeRoLeavesTheErrorLineEmptyOnceThenItReturns) {
    copperReference();
    params.materialCode = "ro";
    params.lastCode = "ro";
    showResults();
    EXPECT_EQ(row(2).substr(0, t::kOwnMaterialLabel.size()), s(t::kOwnMaterialLabel));
    EXPECT_EQ(row(8), "");
    EXPECT_EQ(currentFrame().cursorRow, 9);

    params.lastCode = "rh";
    showResults();
    EXPECT_EQ(row(2).substr(0, t::kOwnMaterialLabel.size()), s(t::kOwnMaterialLabel));
    EXPECT_EQ(row(8), kErrorLine);
}

TEST_F(ResultsTest, LongInputsLineWrapsByThePlacementRule) {
    copperReference();
    params.rh = 123456789.0f;
    params.ih = -0.01234567f;
    params.th = 12.0f;
    showResults();
    // " Rшунта = 1.234568E+08 Ом;     Расчетный ток =-1.234567E-02 A;     Пеpегpев ="
    // is 77 columns; the number " 12 " does not fit and starts the next row.
    EXPECT_EQ(row(3), s(t::kResistanceLabel) + " 1.234568E+08 " + s(t::kResistanceUnit) +
                          s(t::kCurrentLabel) + "-1.234567E-02 " + s(t::kCurrentUnit) +
                          s(t::kOverheatingLabel));
    EXPECT_EQ(row(4), " 12 " + s(t::kOverheatingUnit));
    EXPECT_EQ(row(5), "");
    EXPECT_EQ(row(6).rfind(s(t::kLengthLabel), 0), 0u);
}

TEST_F(ResultsTest, DrawingReadsButNeverWritesTheParameters) {
    copperReference();
    params.hh = 1.0f;
    computeSizing();
    const ParamSet before = params;
    showResults();
    const Frame first = currentFrame();
    showResults();
    EXPECT_EQ(currentFrame(), first);
    EXPECT_EQ(numberBits(params), numberBits(before));
    EXPECT_EQ(params.lastCode, before.lastCode);
    EXPECT_EQ(params.materialCode, before.materialCode);
}

TEST_F(ResultsTest, FaultsWhileDrawing) {
    struct Case { const char* what; float hh, wr, lh; };
    const std::vector<Case> cases = {
        {"strip width beyond the single range", 3.0e38f, 10.0f, 1.0f},
        {"a length too close to 0 to round", 1.0f, 1.0f, 1.0e-37f},
    };
    for (const auto& c : cases) {
        copperReference();
        params.hh = c.hh;
        params.wr = c.wr;
        params.lh = c.lh;
        try {
            showResults();
            ADD_FAILURE() << c.what << ": no fault";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.number(), kOverflow) << c.what;
        }
    }
}

}  // namespace
}  // namespace shuntcalc
