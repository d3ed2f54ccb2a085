// The sizing calculation against hand-checked reference results, to the last
// bit of every stored single, and its faults: which error, which fields the
// steps before the fault had already stored, that the faulting field kept
// its old value, and which case and step the calculation reports. The
// arithmetic it is built on has its own test, faulting_arithmetic_test.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/bit_cast.h"
#include "compute/faulting_arithmetic.h"
#include "compute/sizing.h"
#include "base/fault.h"
#include "base/params.h"
#include "support/reference_inputs.h"
#include "support/x87_reference.h"

namespace shuntcalc {
namespace {

using testing::referenceInputs;
using Field = float ParamSet::*;

std::uint32_t bitsOf(float value) { return bitCast<std::uint32_t>(value); }

// The test's own parameter set, sized as the main loop sizes the program's:
// the case its codes choose, the result taken over field by field, and a
// fault thrown on once the fields stored before it are in place.
ParamSet params;
SizingProgress lastProgress;

void computeSizing() {
    SizingResult result = sizeShunt(params, sizingCaseFor(params));
    params = result.params;
    lastProgress = result.progress;
    if (result.fault) throw *result.fault;
}

const SizingProgress& sizingProgress() { return lastProgress; }

const char* nameOf(Field field) {
    static const std::pair<Field, const char*> kNames[] = {
        {&ParamSet::rh, "rh"}, {&ParamSet::ih, "ih"}, {&ParamSet::th, "th"}, {&ParamSet::dh, "dh"},
        {&ParamSet::hh, "hh"}, {&ParamSet::wh, "wh"}, {&ParamSet::lh, "lh"}, {&ParamSet::ro, "ro"},
        {&ParamSet::ss, "ss"}, {&ParamSet::sp, "sp"}, {&ParamSet::tc, "tc"}, {&ParamSet::wr, "wr"},
    };
    for (const auto& [member, name] : kNames) {
        if (member == field) return name;
    }
    return "?";
}

// Bit-for-bit, so that -0 and +0 differ and no tolerance hides a last bit.
void expectFields(const std::vector<std::pair<Field, float>>& expected) {
    for (const auto& [field, value] : expected) {
        EXPECT_EQ(bitsOf(params.*field), bitsOf(value))
            << nameOf(field) << " is " << params.*field << ", expected " << value;
    }
}

// The cases by the letters the tables name them with.
SizingCase caseOfLetter(char letter) {
    switch (letter) {
    case 'A': return SizingCase::DiameterGiven;
    case 'B': return SizingCase::WidthGiven;
    case 'C': return SizingCase::RoundWire;
    default: return SizingCase::Strip;
    }
}

// The step that stores a field.
SizingStep stepStoring(Field field) {
    if (field == &ParamSet::dh) return SizingStep::Diameter;
    if (field == &ParamSet::wr) return SizingStep::WidthRatio;
    if (field == &ParamSet::wh) return SizingStep::Width;
    if (field == &ParamSet::ss) return SizingStep::CrossSection;
    if (field == &ParamSet::lh) return SizingStep::Length;
    if (field == &ParamSet::sp) return SizingStep::Surface;
    return SizingStep::Overheating;
}

// A value no calculation produces, put into the fields a case must not
// touch (or has not reached yet) so that any store to them shows.
constexpr float kUntouched = 777.0f;

class SizingTest : public ::testing::Test {
protected:
    void SetUp() override { params = ParamSet{}; }
};

struct ReferenceCase {
    const char* name;
    std::function<void(ParamSet&)> inputs;
    std::vector<std::pair<Field, float>> results;
};

TEST_F(SizingTest, ReferenceResultsToEveryDigit) {
    const ReferenceCase cases[] = {
        {"C: round wire for th",
         [](ParamSet& p) {
             p.hh = 0.0f;
             p.lastCode = "th";
             p.wh = p.wr = kUntouched;
         },
         {{&ParamSet::dh, 0.891797125f},
          {&ParamSet::ss, 0.624628901f},
          {&ParamSet::sp, 100.000008f},
          {&ParamSet::lh, 35.6930809f},
          {&ParamSet::wh, kUntouched},
          {&ParamSet::wr, kUntouched},
          {&ParamSet::th, 50.0f}}},
        {"D: strip 1 mm thick for th",
         [](ParamSet& p) {
             p.hh = 1.0f;
             p.lastCode = "ih";
             p.dh = kUntouched;
         },
         {{&ParamSet::wr, 0.560660183f},
          {&ParamSet::wh, 0.560660183f},
          {&ParamSet::ss, 0.560660183f},
          {&ParamSet::sp, 100.000008f},
          {&ParamSet::lh, 32.0377274f},
          {&ParamSet::dh, kUntouched},
          {&ParamSet::hh, 1.0f},
          {&ParamSet::th, 50.0f}}},
        {"A: diameter 1 mm given, strip thickness dropped",
         [](ParamSet& p) {
             p.dh = 1.0f;
             p.hh = 3.0f;  // the strip had a thickness before
             p.lastCode = "dh";
             p.wh = p.wr = kUntouched;
         },
         {{&ParamSet::hh, 0.0f},
          {&ParamSet::ss, 0.785398245f},
          {&ParamSet::lh, 44.8799019f},
          {&ParamSet::sp, 140.994385f},
          {&ParamSet::th, 35.4624062f},
          {&ParamSet::dh, 1.0f},
          {&ParamSet::wh, kUntouched},
          {&ParamSet::wr, kUntouched}}},
        {"B: width 10 mm given for thickness 1 mm",
         [](ParamSet& p) {
             p.wh = 10.0f;
             p.hh = 1.0f;
             p.lastCode = "wh";
             p.dh = kUntouched;
         },
         {{&ParamSet::ss, 10.0f},
          {&ParamSet::lh, 571.428589f},
          {&ParamSet::sp, 12571.4287f},
          {&ParamSet::th, 0.397727311f},
          {&ParamSet::wr, 10.0f},
          {&ParamSet::dh, kUntouched},
          {&ParamSet::wh, 10.0f},
          {&ParamSet::hh, 1.0f}}},
    };
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        params = referenceInputs("cu", 0.0f);
        params.materialCode = "cu";
        params.startCode = "cu";
        c.inputs(params);
        const std::string lastCode = params.lastCode;

        ASSERT_NO_THROW(computeSizing());
        EXPECT_TRUE(sizingProgress().complete);
        EXPECT_EQ(sizingProgress().sizingCase, caseOfLetter(c.name[0]));

        expectFields(c.results);
        // inputs and the texts are only read
        expectFields({{&ParamSet::rh, 0.001f}, {&ParamSet::ih, 10.0f}, {&ParamSet::ro, 0.0175f}, {&ParamSet::tc, 0.4f}});
        EXPECT_EQ(params.lastCode, lastCode);
        EXPECT_EQ(params.materialCode, "cu");
        EXPECT_EQ(params.startCode, "cu");
    }
}

TEST_F(SizingTest, StripRatioTermIsTheSingleOfTheRightHandSide) {
    const std::pair<float, float> cases[] = {{1.0f, 0.875f}, {-1.0f, -0.875f}, {-2.0f, -0.109375f}};
    for (const auto& [hh, ratioTerm] : cases) {
        SCOPED_TRACE(hh);
        params = referenceInputs("cu", hh);
        EXPECT_EQ(bitsOf(detail::stripRatioTerm(params)), bitsOf(ratioTerm));
    }
}

TEST_F(SizingTest, SmallStripRatioKeepsItsDigitsInExtendedPrecision) {
    // Evaluated in single precision, sqrt(C + 0.25) - 0.5 would give
    // 1.01328e-6 here: most of the digits cancel.
    EXPECT_EQ(bitsOf(detail::stripWidthRatio(1e-6f)), bitsOf(9.99999e-7f));
    EXPECT_EQ(bitsOf(detail::stripWidthRatio(0.875f)), bitsOf(0.560660183f));
    EXPECT_EQ(bitsOf(detail::stripWidthRatio(-0.25f)), bitsOf(-0.5f));
}

struct SelectionCase {
    const char* lastCode;
    float hh;
    char expectedCase;
};

TEST_F(SizingTest, CaseFollowsTheExactLastCodeThenTheThickness) {
    const SelectionCase cases[] = {
        {"dh", 1.0f, 'A'}, {"wh", 1.0f, 'B'}, {"DH", 0.0f, 'C'},  {"Dh", 1.0f, 'D'},
        {"dh ", 0.0f, 'C'}, {"d", 1.0f, 'D'},  {"WH", 1.0f, 'D'},  {"wH", 0.0f, 'C'}, {"", 0.0f, 'C'},
        {"ih", -0.0f, 'C'}, {"\x1b", 1.0f, 'D'}, {"cu", 1.0f, 'D'}, {"th", 0.0f, 'C'},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.lastCode << "\" hh " << c.hh);
        params = referenceInputs(c.lastCode, c.hh);
        params.wr = kUntouched;

        EXPECT_EQ(sizingCaseFor(params), caseOfLetter(c.expectedCase));
        ASSERT_NO_THROW(computeSizing());
        EXPECT_EQ(sizingProgress().sizingCase, caseOfLetter(c.expectedCase));
        switch (c.expectedCase) {
        case 'A':
            expectFields({{&ParamSet::hh, 0.0f}, {&ParamSet::th, 35.4624062f}, {&ParamSet::wr, kUntouched}});
            break;
        case 'B':
            expectFields({{&ParamSet::th, 0.397727311f}, {&ParamSet::wr, 10.0f}, {&ParamSet::dh, 1.0f}});
            break;
        case 'C':
            expectFields({{&ParamSet::dh, 0.891797125f}, {&ParamSet::th, 50.0f}, {&ParamSet::wr, kUntouched}});
            break;
        case 'D':
            expectFields({{&ParamSet::wr, 0.560660183f}, {&ParamSet::th, 50.0f}, {&ParamSet::dh, 1.0f}});
            break;
        }
    }
}

struct FaultCase {
    const char* name;
    std::function<void(ParamSet&)> inputs;
    int error;
    std::vector<std::pair<Field, float>> stored;  // by the steps before the fault
    std::vector<Field> notReached;                // the faulting field first
};

TEST_F(SizingTest, FaultStopsAtTheFailingStepAndKeepsEarlierStores) {
    const FaultCase cases[] = {
        {"A: ro 0", [](ParamSet& p) { p.lastCode = "dh"; p.dh = 1; p.ro = 0; }, kDivisionByZero,
         {{&ParamSet::hh, 0.0f}, {&ParamSet::ss, 0.785398245f}},
         {&ParamSet::lh, &ParamSet::sp, &ParamSet::th}},
        {"A: ro 0 and rh 0 (0 / 0)", [](ParamSet& p) { p.lastCode = "dh"; p.dh = 1; p.ro = 0; p.rh = 0; }, kOverflow,
         {{&ParamSet::hh, 0.0f}, {&ParamSet::ss, 0.785398245f}},
         {&ParamSet::lh, &ParamSet::sp, &ParamSet::th}},
        {"A: dh 0", [](ParamSet& p) { p.lastCode = "dh"; p.dh = 0; }, kDivisionByZero,
         {{&ParamSet::hh, 0.0f}, {&ParamSet::ss, 0.0f}, {&ParamSet::lh, 0.0f}, {&ParamSet::sp, 0.0f}},
         {&ParamSet::th}},
        {"A: dh 0 and ih 0", [](ParamSet& p) { p.lastCode = "dh"; p.dh = 0; p.ih = 0; }, kOverflow,
         {{&ParamSet::hh, 0.0f}, {&ParamSet::ss, 0.0f}, {&ParamSet::lh, 0.0f}, {&ParamSet::sp, 0.0f}},
         {&ParamSet::th}},
        {"A: rh 0", [](ParamSet& p) { p.lastCode = "dh"; p.dh = 1; p.rh = 0; }, kDivisionByZero,
         {{&ParamSet::hh, 0.0f}, {&ParamSet::ss, 0.785398245f}, {&ParamSet::lh, 0.0f}, {&ParamSet::sp, 0.0f}},
         {&ParamSet::th}},
        {"A: cross-section beyond the single range", [](ParamSet& p) { p.lastCode = "dh"; p.dh = 1e20f; }, kOverflow,
         {{&ParamSet::hh, 0.0f}},
         {&ParamSet::ss, &ParamSet::lh, &ParamSet::sp, &ParamSet::th}},
        {"B: ro 0", [](ParamSet& p) { p.lastCode = "wh"; p.wh = 10; p.hh = 1; p.ro = 0; }, kDivisionByZero,
         {{&ParamSet::ss, 10.0f}},
         {&ParamSet::lh, &ParamSet::sp, &ParamSet::th, &ParamSet::wr}},
        {"B: hh 0", [](ParamSet& p) { p.lastCode = "wh"; p.wh = 10; p.hh = 0; }, kDivisionByZero,
         {{&ParamSet::ss, 0.0f}, {&ParamSet::lh, 0.0f}, {&ParamSet::sp, 0.0f}},
         {&ParamSet::th, &ParamSet::wr}},
        {"B: hh 0 and ih 0", [](ParamSet& p) { p.lastCode = "wh"; p.wh = 10; p.hh = 0; p.ih = 0; }, kOverflow,
         {{&ParamSet::ss, 0.0f}, {&ParamSet::lh, 0.0f}, {&ParamSet::sp, 0.0f}},
         {&ParamSet::th, &ParamSet::wr}},
        {"C: th 0", [](ParamSet& p) { p.th = 0; }, kDivisionByZero, {},
         {&ParamSet::dh, &ParamSet::ss, &ParamSet::sp, &ParamSet::lh}},
        {"C: th 0 and ih 0", [](ParamSet& p) { p.th = 0; p.ih = 0; }, kOverflow, {},
         {&ParamSet::dh, &ParamSet::ss, &ParamSet::sp, &ParamSet::lh}},
        {"C: negative ro, cube root of a negative", [](ParamSet& p) { p.ro = -0.0175f; }, kIllegalFunctionCall, {},
         {&ParamSet::dh, &ParamSet::ss, &ParamSet::sp, &ParamSet::lh}},
        {"C: negative th, cube root of a negative", [](ParamSet& p) { p.th = -50; }, kIllegalFunctionCall, {},
         {&ParamSet::dh, &ParamSet::ss, &ParamSet::sp, &ParamSet::lh}},
        {"C: ro 0", [](ParamSet& p) { p.ro = 0; }, kDivisionByZero,
         {{&ParamSet::dh, 0.0f}, {&ParamSet::ss, 0.0f}, {&ParamSet::sp, 100.000008f}},
         {&ParamSet::lh}},
        {"C: ih 0", [](ParamSet& p) { p.ih = 0; }, kOverflow,
         {{&ParamSet::dh, 0.0f}, {&ParamSet::ss, 0.0f}, {&ParamSet::sp, 0.0f}},
         {&ParamSet::lh}},
        {"D: th 0", [](ParamSet& p) { p.hh = 1; p.th = 0; }, kDivisionByZero, {},
         {&ParamSet::wr, &ParamSet::wh, &ParamSet::ss, &ParamSet::sp, &ParamSet::lh}},
        {"D: th 0 and ro 0", [](ParamSet& p) { p.hh = 1; p.th = 0; p.ro = 0; }, kOverflow, {},
         {&ParamSet::wr, &ParamSet::wh, &ParamSet::ss, &ParamSet::sp, &ParamSet::lh}},
        {"D: hh -1, square root of a negative", [](ParamSet& p) { p.hh = -1; }, kIllegalFunctionCall, {},
         {&ParamSet::wr, &ParamSet::wh, &ParamSet::ss, &ParamSet::sp, &ParamSet::lh}},
        {"D: hh 1e-15, ratio term beyond the single range", [](ParamSet& p) { p.hh = 1e-15f; }, kOverflow, {},
         {&ParamSet::wr, &ParamSet::wh, &ParamSet::ss, &ParamSet::sp, &ParamSet::lh}},
        // A later store overflowing, after the steps before it went through.
        {"C: cooling surface beyond the single range", [](ParamSet& p) { p.ih = 1e20f; }, kOverflow, {},
         {&ParamSet::sp, &ParamSet::lh}},
        {"B: length beyond the single range", [](ParamSet& p) { p.lastCode = "wh"; p.wh = 1e19f; p.hh = 1e19f; p.rh = 1; },
         kOverflow, {},
         {&ParamSet::lh, &ParamSet::sp, &ParamSet::th, &ParamSet::wr}},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        params = referenceInputs("cu", 0.0f);
        for (Field field : {&ParamSet::dh, &ParamSet::wh, &ParamSet::lh, &ParamSet::ss, &ParamSet::sp,
                            &ParamSet::wr}) {
            params.*field = kUntouched;
        }
        c.inputs(params);
        const bool thIsAnOutput = params.lastCode == "dh" || params.lastCode == "wh";
        if (thIsAnOutput) params.th = kUntouched;

        try {
            computeSizing();
            ADD_FAILURE() << "no fault";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.number(), c.error);
        }
        // The calculation says which case it ran and in which step it faulted.
        const SizingProgress& progress = sizingProgress();
        EXPECT_FALSE(progress.complete);
        EXPECT_EQ(progress.sizingCase, caseOfLetter(c.name[0]));
        EXPECT_EQ(progress.step, stepStoring(c.notReached.front())) << "faulting field " << nameOf(c.notReached.front());
        expectFields(c.stored);
        for (Field field : c.notReached) {
            EXPECT_EQ(params.*field, kUntouched) << nameOf(field) << " was stored";
        }
    }
}

TEST_F(SizingTest, UnusualInputsThatComputeWithoutAFault) {
    // a negative current gives the round wire of the positive one
    params = referenceInputs("cu", 0.0f);
    params.ih = -10.0f;
    ASSERT_NO_THROW(computeSizing());
    expectFields({{&ParamSet::dh, 0.891797125f},
                  {&ParamSet::ss, 0.624628901f},
                  {&ParamSet::sp, 100.000008f},
                  {&ParamSet::lh, 35.6930809f}});

    // a negative thickness twice as large as the failing -1 keeps the root real
    params = referenceInputs("cu", 0.0f);
    params.hh = -2.0f;
    ASSERT_NO_THROW(computeSizing());
    expectFields({{&ParamSet::wr, -0.125f}, {&ParamSet::wh, 0.25f}, {&ParamSet::ss, -0.5f}, {&ParamSet::sp, 100.000008f}});
    // the perimeter (0.25 - 2) * 2 is -3.5, exactly
    EXPECT_EQ(bitsOf(params.lh), bitsOf(static_cast<float>(static_cast<double>(params.sp) / -3.5)));
    EXPECT_LT(params.lh, 0.0f);

    // no resistivity: a strip of zero width, the length from the surface alone
    params = referenceInputs("cu", 0.0f);
    params.ro = 0.0f;
    params.hh = 1.0f;
    ASSERT_NO_THROW(computeSizing());
    expectFields({{&ParamSet::wr, 0.0f}, {&ParamSet::wh, 0.0f}, {&ParamSet::ss, 0.0f}, {&ParamSet::sp, 100.000008f}});
    EXPECT_EQ(params.lh, params.sp / 2.0f);

    // an overheating too small for a single underflows to +0 silently
    params = referenceInputs("cu", 0.0f);
    params.lastCode = "dh";
    params.dh = 1.0f;
    params.ih = 1e-30f;
    ASSERT_NO_THROW(computeSizing());
    expectFields({{&ParamSet::th, 0.0f}, {&ParamSet::sp, 140.994385f}});
}

TEST_F(SizingTest, CubeRootTakesTheSingleNearestOneThirdAsItsExponent) {
    // The exponent is a little above 1/3. At the reference current that does
    // not reach the stored diameter; at large currents it does: with an exact
    // third the diameters would be 1921.31873 and 1.92131866e9.
    struct Case {
        float ih, dh, ss, lh;
    };
    const Case cases[] = {
        {1e6f, 1921.31909f, 2899271.75f, 165672576.0f},
        {1e15f, 1921319936.0f, 2.89927417e18f, 1.65672495e20f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ih);
        params = referenceInputs("cu", 0.0f);
        params.ih = c.ih;
        ASSERT_NO_THROW(computeSizing());
        expectFields({{&ParamSet::dh, c.dh}, {&ParamSet::ss, c.ss}, {&ParamSet::lh, c.lh}});
    }
}

}  // namespace
}  // namespace shuntcalc
