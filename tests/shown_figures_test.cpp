// The figures of the results screen as the figure table forms them: what
// is shown for the example of the manual page, which figures each layout
// has and in which order the screen forms them, and the faults of the
// products the screen forms.
#include "compute/shown_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/fault.h"
#include "compute/round3.h"
#include "compute/sizing.h"
#include "screens/results.h"
#include "support/reference_inputs.h"

namespace shuntcalc {
namespace {

using testing::referenceInputs;

// The reference design, copper, sized as the program sizes it.
ParamSet sizedCopper() {
    ParamSet p = referenceInputs("cu", 0.0f);
    p.materialCode = "cu";
    return sizeShunt(p, sizingCaseFor(p)).params;
}

std::vector<FigureId> figuresOf(const std::vector<ScreenItem>& items) {
    std::vector<FigureId> ids;
    for (const ScreenItem& item : items)
        if (item.figure) ids.push_back(*item.figure);
    return ids;
}

// Copper, 0.001 ohm, 10 A, 50 degrees C, round wire: the screen reads
// overheating 50, length 35.7, diameter .892, cross-section .625, surface
// 100 and a temperature error of 20 %.
TEST(ShownFigures, TheManualPagesExampleAsTheScreenShowsIt) {
    const ParamSet params = sizedCopper();
    struct Row {
        FigureId id;
        float shown;
    };
    const Row rows[] = {
        {FigureId::Resistance, 0.001f},  {FigureId::Current, 10.0f},     {FigureId::Overheating, 50.0f},
        {FigureId::Length, 35.7f},       {FigureId::Diameter, 0.892f},   {FigureId::CrossSection, 0.625f},
        {FigureId::Surface, 100.0f},     {FigureId::Resistivity, 0.0175f}, {FigureId::TemperatureError, 20.0f},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(shownValue(row.id, {params}), row.shown) << figureRow(row.id).key;
    }
    // Stored values are the fields, with every digit.
    EXPECT_EQ(storedValue(FigureId::Diameter, {params}), params.dh);
    EXPECT_NE(storedValue(FigureId::Diameter, {params}), shownValue(FigureId::Diameter, {params}));
}

TEST(ShownFigures, EachLayoutInTheOrderTheScreenFormsIt) {
    using F = FigureId;
    struct Case {
        const char* name;
        const char* materialCode;
        const char* lastCode;
        float hh;
        std::vector<FigureId> figures;
    };
    const Case cases[] = {
        {"round wire", "cu", "th", 0.0f,
         {F::Resistivity, F::Resistance, F::Current, F::Overheating, F::Length, F::Diameter, F::CrossSection,
          F::Surface, F::TemperatureError}},
        {"strip", "al", "hh", 1.0f,
         {F::Resistivity, F::Resistance, F::Current, F::Overheating, F::Length, F::Thickness, F::Width,
          F::CrossSection, F::Surface, F::TemperatureError}},
        {"right after code ro: no temperature error", "ro", "ro", 0.0f,
         {F::Resistivity, F::Resistance, F::Current, F::Overheating, F::Length, F::Diameter, F::CrossSection,
          F::Surface}},
        {"no material line", "xy", "th", -0.0f,
         {F::Resistance, F::Current, F::Overheating, F::Length, F::Diameter, F::CrossSection, F::Surface,
          F::TemperatureError}},
    };
    for (const Case& c : cases) {
        ParamSet p;
        p.materialCode = c.materialCode;
        p.lastCode = c.lastCode;
        p.hh = c.hh;
        EXPECT_EQ(figuresOf(resultsLayout(p, resultsViewFor(p))), c.figures) << c.name;
    }
}

// The width is formed from the ratio whatever wh holds, and both products
// are singles of their own: beyond the single range they fault, as on the
// screen, while the figures stored as they are cannot.
TEST(ShownFigures, TheProductsTheScreenFormsAndTheirOverflow) {
    ParamSet p;
    p.hh = 2.0f;
    p.wr = 3.0f;
    p.wh = 99.0f;
    p.tc = 0.5f;
    p.th = 40.0f;
    EXPECT_EQ(formedValue(FigureId::Width, {p}), 6.0f);
    EXPECT_EQ(storedValue(FigureId::Width, {p}), 99.0f);
    EXPECT_EQ(formedValue(FigureId::TemperatureError, {p}), 20.0f);

    p.hh = 1e20f;
    p.wr = 1e20f;
    p.tc = 1e30f;
    p.th = 1e30f;
    for (FigureId id : {FigureId::Width, FigureId::TemperatureError}) {
        try {
            (void)shownValue(id, {p});
            ADD_FAILURE() << figureRow(id).key << ": no fault";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.number(), kOverflow) << figureRow(id).key;
        }
    }
    EXPECT_EQ(shownValue(FigureId::Thickness, {p}), 1e20f);
}

// The designer's figures are rounded for showing as the screen rounds its
// results, and are never on the screen itself.
TEST(ShownFigures, TheDesignersFiguresAreShownRoundedAndOffTheScreen) {
    const ParamSet params = sizedCopper();
    const std::vector<FigureId> screen = figuresOf(resultsLayout(params, resultsViewFor(params)));
    for (const FigureRow& row : kFigureTable) {
        if (row.group != FigureGroup::Designer) continue;
        EXPECT_EQ(std::count(screen.begin(), screen.end(), row.id), 0) << row.key << " is on the screen";
        const float formed = formedValue(row.id, {params, 8.96f});
        EXPECT_EQ(shownValue(row.id, {params, 8.96f}), round3(formed)) << row.key;
    }
    // Copper, 0.001 ohm, 10 A: 16.0095 A/mm2 in .6246 mm2 shows as 16, and
    // .19976 g in 35.69 mm of it as .2.
    EXPECT_GT(formedValue(FigureId::CurrentDensity, {params}), 16.0f);
    EXPECT_EQ(shownValue(FigureId::CurrentDensity, {params}), 16.0f);
    EXPECT_LT(formedValue(FigureId::Mass, {params, 8.96f}), 0.2f);
    EXPECT_EQ(shownValue(FigureId::Mass, {params, 8.96f}), 0.2f);
}

}  // namespace
}  // namespace shuntcalc
