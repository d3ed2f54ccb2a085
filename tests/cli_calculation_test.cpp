// One calculation from command-line inputs: the four cases give the
// reference results bit for bit with the figures the results screen shows,
// and every fault becomes a message that names the quantity and the cause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/calculating/calculation.h"
#include "cli/calculating/outcome.h"
#include "screens/texts.h"

namespace shuntcalc::cli {
namespace {

Inputs copper(float rh, float ih) {
    Inputs in;
    in[Input::Resistance] = rh;
    in[Input::Current] = ih;
    in.material = "cu";
    return in;
}

Inputs with(Inputs in, Input input, float value) {
    in[input] = value;
    return in;
}

struct Expected {
    std::string_view key;
    float value;
    std::string_view shown;
};

struct CaseRow {
    const char* name;
    Inputs inputs;
    SizingCase sizingCase;
    std::vector<Expected> figures;  // every figure, in output order
};

TEST(CliCalculation, FourCasesGiveTheReferenceFiguresInOrder) {
    const Inputs base = copper(0.001f, 10.0f);
    const std::vector<CaseRow> rows = {
        {"round wire", with(base, Input::Overheating, 50.0f), SizingCase::RoundWire,
         {{"resistance", 0.001f, ".001"}, {"current", 10.0f, "10"}, {"overheating", 50.0f, "50"},
          {"diameter", 0.891797125f, ".892"}, {"length", 35.6930809f, "35.7"},
          {"cross_section", 0.624628901f, ".625"}, {"surface", 100.000008f, "100"},
          {"resistivity", 0.0175f, ".0175"}, {"tempco", 0.4f, ".4"}, {"temperature_error", 20.0f, "20"}}},
        {"strip", with(with(base, Input::Overheating, 50.0f), Input::Thickness, 1.0f), SizingCase::Strip,
         {{"resistance", 0.001f, ".001"}, {"current", 10.0f, "10"}, {"overheating", 50.0f, "50"},
          {"thickness", 1.0f, "1"}, {"width", 0.560660183f, ".561"}, {"length", 32.0377274f, "32"},
          {"cross_section", 0.560660183f, ".561"}, {"surface", 100.000008f, "100"},
          {"resistivity", 0.0175f, ".0175"}, {"tempco", 0.4f, ".4"}, {"temperature_error", 20.0f, "20"}}},
        {"diameter given", with(base, Input::Diameter, 1.0f), SizingCase::DiameterGiven,
         {{"resistance", 0.001f, ".001"}, {"current", 10.0f, "10"}, {"overheating", 35.4624062f, "35.5"},
          {"diameter", 1.0f, "1"}, {"length", 44.8799019f, "44.9"}, {"cross_section", 0.785398245f, ".785"},
          {"surface", 140.994385f, "141"}, {"resistivity", 0.0175f, ".0175"}, {"tempco", 0.4f, ".4"},
          {"temperature_error", 0.4f * 35.4624062f, "14.2"}}},
        {"width given", with(with(base, Input::Width, 10.0f), Input::Thickness, 1.0f), SizingCase::WidthGiven,
         {{"resistance", 0.001f, ".001"}, {"current", 10.0f, "10"}, {"overheating", 0.397727311f, ".398"},
          {"thickness", 1.0f, "1"}, {"width", 10.0f, "10"}, {"length", 571.428589f, "571"},
          {"cross_section", 10.0f, "10"}, {"surface", 12571.4287f, "12600"}, {"resistivity", 0.0175f, ".0175"},
          {"tempco", 0.4f, ".4"}, {"temperature_error", 0.4f * 0.397727311f, ".159"}}},
    };
    for (const CaseRow& row : rows) {
        SCOPED_TRACE(row.name);
        const Sizing sizing = calculate(row.inputs);
        EXPECT_EQ(sizing.sizingCase, row.sizingCase);
        EXPECT_EQ(sizing.material, "cu");
        // The designer's four follow the screen's figures (their values are
        // held against an exact model in designer_figures_test).
        static constexpr std::string_view kDesigner[] = {"power", "voltage_drop", "current_density", "mass"};
        ASSERT_EQ(sizing.figures.size(), row.figures.size() + std::size(kDesigner));
        for (std::size_t i = 0; i < row.figures.size(); ++i) {
            const Figure& figure = sizing.figures[i];
            EXPECT_EQ(figure.key, row.figures[i].key);
            EXPECT_EQ(figure.value, row.figures[i].value) << figure.key;
            EXPECT_EQ(shownText(figure.shown), row.figures[i].shown) << figure.key;
        }
        for (std::size_t i = 0; i < std::size(kDesigner); ++i)
            EXPECT_EQ(sizing.figures[row.figures.size() + i].key, kDesigner[i]);
        // 0.001 ohm at 10 A in every case.
        EXPECT_EQ(shownText(findFigure(sizing, "power")->shown), ".1");
        EXPECT_EQ(shownText(findFigure(sizing, "voltage_drop")->shown), "10");
    }
}

TEST(CliCalculation, OwnMaterialKeepsItsCoefficientAndShowsTheError) {
    Inputs in;
    in[Input::Resistance] = 0.001f;
    in[Input::Current] = 10.0f;
    in[Input::Overheating] = 50.0f;
    in[Input::Resistivity] = 0.0175f;
    in[Input::Tempco] = 0.4f;
    const Sizing own = calculate(in);
    const Sizing cu = calculate(with(copper(0.001f, 10.0f), Input::Overheating, 50.0f));
    EXPECT_EQ(own.material, "ro");
    // The screen's line for one's own material, and its temperature error,
    // which the interactive screen leaves out right after the code ro.
    EXPECT_EQ(own.view.materialLabel, texts::kOwnMaterialLabel);
    EXPECT_TRUE(own.view.temperatureError);
    EXPECT_NE(findFigure(own, "temperature_error"), nullptr);
    // Without a density there is no mass; with copper's, every figure is copper's.
    EXPECT_EQ(findFigure(own, "mass"), nullptr);
    EXPECT_FALSE(own.density.has_value());
    ASSERT_EQ(own.figures.size() + 1, cu.figures.size());
    for (std::size_t i = 0; i < own.figures.size(); ++i) EXPECT_EQ(own.figures[i].value, cu.figures[i].value);
    in[Input::Density] = 8.96f;
    const Sizing dense = calculate(in);
    ASSERT_EQ(dense.figures.size(), cu.figures.size());
    for (std::size_t i = 0; i < dense.figures.size(); ++i) {
        EXPECT_EQ(dense.figures[i].key, cu.figures[i].key);
        EXPECT_EQ(dense.figures[i].value, cu.figures[i].value);
    }
    in[Input::Density].reset();

    in[Input::Tempco].reset();  // the coefficient defaults to 0
    EXPECT_EQ(findFigure(calculate(in), "temperature_error")->value, 0.0f);
}

TEST(CliCalculation, NegativeZeroThicknessIsRoundWire) {
    const Inputs in = with(with(copper(0.001f, 10.0f), Input::Overheating, 50.0f), Input::Thickness, -0.0f);
    const Sizing sizing = calculate(in);
    EXPECT_EQ(sizing.sizingCase, SizingCase::RoundWire);
    EXPECT_NE(findFigure(sizing, "diameter"), nullptr);
    EXPECT_EQ(findFigure(sizing, "thickness"), nullptr);
}

struct FaultRow {
    const char* name;
    Inputs inputs;
    std::string message;
};

TEST(CliCalculation, FaultsNameTheQuantityAndTheCause) {
    const Inputs base = copper(0.001f, 10.0f);
    Inputs noResistivity;
    noResistivity[Input::Resistance] = 0.001f;
    noResistivity[Input::Current] = 10.0f;
    noResistivity[Input::Resistivity] = 0.0f;
    Inputs negativeResistivity = noResistivity;
    negativeResistivity[Input::Resistivity] = -0.0175f;
    const std::vector<FaultRow> rows = {
        {"round wire, no overheating", with(base, Input::Overheating, 0.0f),
         "cannot compute the diameter: the overheating is 0 (division by zero)"},
        {"round wire, no overheating and no current", with(with(base, Input::Overheating, 0.0f), Input::Current, 0.0f),
         "cannot compute the diameter: the overheating is 0, and so is the value divided by it (0 divided by 0)"},
        {"round wire, resistivity 0", with(noResistivity, Input::Overheating, 50.0f),
         "cannot compute the length: the resistivity is 0, so the diameter comes out as 0 (division by zero)"},
        {"round wire, negative resistivity", with(negativeResistivity, Input::Overheating, 50.0f),
         "cannot compute the diameter: the resistivity and the overheating differ in sign (cube root of a negative number)"},
        {"strip, no overheating", with(with(base, Input::Overheating, 0.0f), Input::Thickness, 1.0f),
         "cannot compute the width: the overheating is 0 (division by zero)"},
        {"strip, negative thickness", with(with(base, Input::Overheating, 50.0f), Input::Thickness, -1.0f),
         "cannot compute the width: a negative thickness, resistivity or overheating leaves the strip equation "
         "without a solution (square root of a negative number)"},
        {"strip, thickness far too thin", with(with(base, Input::Overheating, 50.0f), Input::Thickness, 1e-15f),
         "cannot compute the width: the result is beyond the single-precision range, about 3.4E+38 (overflow)"},
        {"diameter given, resistivity 0", with(noResistivity, Input::Diameter, 1.0f),
         "cannot compute the length: the resistivity is 0 (division by zero)"},
        {"diameter 0", with(base, Input::Diameter, 0.0f),
         "cannot compute the overheating: the diameter is 0 (division by zero)"},
        {"width given, thickness 0", with(with(base, Input::Width, 10.0f), Input::Thickness, 0.0f),
         "cannot compute the overheating: the thickness is 0 (division by zero)"},
        {"width given, resistance 0", with(with(with(base, Input::Width, 10.0f), Input::Thickness, 1.0f), Input::Resistance, 0.0f),
         "cannot compute the overheating: the resistance is 0, so the length comes out as 0 (division by zero)"},
        // Every step before it went through: the fault is the later store's.
        {"round wire, the cooling surface beyond the single range",
         with(with(base, Input::Overheating, 50.0f), Input::Current, 1e20f),
         "cannot compute the cooling surface: the result is beyond the single-precision range, about 3.4E+38 (overflow)"},
        {"width given, the length beyond the single range",
         with(with(with(base, Input::Width, 1e19f), Input::Thickness, 1e19f), Input::Resistance, 1.0f),
         "cannot compute the length: the result is beyond the single-precision range, about 3.4E+38 (overflow)"},
        {"overheating too small to round", with(with(base, Input::Diameter, 1.0f), Input::Current, 1e-18f),
         "cannot show the overheating: it is too close to 0 to be rounded to three digits, below 1.0000006E-36 (overflow)"},
        // A wire of 1E+37 mm2 by 5.7 km: every figure of the screen fits, its mass does not.
        {"the mass beyond the single range",
         with(with(with(base, Input::Diameter, 3.57e18f), Input::Current, 1e20f), Input::Resistance, 1e-35f),
         "cannot compute the mass: the product of the density, the cross-section and the length, over 1000, is "
         "beyond the single-precision range, about 3.4E+38 (overflow)"},
    };
    for (const FaultRow& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            (void)calculate(row.inputs);
            ADD_FAILURE() << "no fault";
        } catch (const CalculationError& error) {
            EXPECT_EQ(error.what(), row.message);
        }
    }
}

TEST(CliCalculation, StandardWireIsWorkedOutAsTheDiameterCase) {
    const Inputs in = with(copper(0.001f, 10.0f), Input::Overheating, 50.0f);
    const Outcome awg = calculateOutcome(in, WireSeries::Awg);
    ASSERT_TRUE(awg.standardWire.has_value());
    EXPECT_EQ(awg.standardWire->wire.name, "AWG 19");  // .892 mm designed; AWG 19 is .912 mm, AWG 20 .812 mm
    const Sizing& bought = awg.standardWire->sizing;
    EXPECT_EQ(bought.sizingCase, SizingCase::DiameterGiven);
    // The same as typing that diameter: the overheating stays below the allowed one.
    const Sizing typed = calculate(with(copper(0.001f, 10.0f), Input::Diameter, awg.standardWire->wire.diameter));
    for (std::string_view key : {"length", "cross_section", "surface", "overheating", "temperature_error"}) {
        EXPECT_EQ(findFigure(bought, key)->value, findFigure(typed, key)->value) << key;
    }
    EXPECT_LT(findFigure(bought, "overheating")->value, 50.0f);

    const Outcome r20 = calculateOutcome(in, WireSeries::R20);
    EXPECT_EQ(r20.standardWire->wire.name, "0.900 mm");
    EXPECT_EQ(findFigure(r20.standardWire->sizing, "diameter")->value, 0.9f);
}

TEST(CliCalculation, StandardWireRefusesOtherCasesAndTooThickDesigns) {
    const Inputs strip = with(with(copper(0.001f, 10.0f), Input::Overheating, 50.0f), Input::Thickness, 1.0f);
    EXPECT_THROW((void)calculateOutcome(strip, WireSeries::Awg), CalculationError);
    // 10 kA at 50 degrees C needs a copper wire of about 41 mm.
    const Inputs thick = with(copper(0.001f, 10000.0f), Input::Overheating, 50.0f);
    try {
        (void)calculateOutcome(thick, WireSeries::R20);
        ADD_FAILURE() << "no error";
    } catch (const CalculationError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("above the thickest wire of the series, 5.000 mm"), std::string::npos) << message;
        // An R20 wire's name is its diameter: said once.
        EXPECT_TRUE(message.ends_with("5.000 mm")) << message;
    }
}

}  // namespace
}  // namespace shuntcalc::cli
