// Standard round wires: AWG diameters against published values, the names,
// the R20 series' ends, and the choice of the thinnest wire at or above a
// designed diameter.
#include <gtest/gtest.h>

#include <cmath>

#include "cli/calculating/standard_wire.h"

namespace shuntcalc::cli {
namespace {

TEST(StandardWire, AwgMatchesPublishedDiameters) {
    struct Row {
        int gauge;
        double millimetres;  // as wire tables give them, to three decimals
    };
    for (const Row& row : {Row{10, 2.588}, Row{20, 0.812}, Row{30, 0.255}, Row{-3, 11.684}, Row{0, 8.251},
                           Row{36, 0.127}, Row{40, 0.080}}) {
        EXPECT_NEAR(awgDiameter(row.gauge), row.millimetres, 0.0005) << row.gauge;
    }
}

TEST(StandardWire, AwgNamesRunFromFourNoughtToForty) {
    EXPECT_EQ(awgName(-3), "AWG 4/0");
    EXPECT_EQ(awgName(0), "AWG 1/0");
    EXPECT_EQ(awgName(1), "AWG 1");
    EXPECT_EQ(awgName(40), "AWG 40");
    const auto awg = wireSeries(WireSeries::Awg);
    ASSERT_EQ(awg.size(), 44u);
    EXPECT_EQ(awg.front().name, "AWG 40");
    EXPECT_EQ(awg.back().name, "AWG 4/0");
    for (std::size_t i = 1; i < awg.size(); ++i) EXPECT_LT(awg[i - 1].diameter, awg[i].diameter);
}

TEST(StandardWire, R20RunsFromTwentyMicronsToFiveMillimetres) {
    const auto r20 = wireSeries(WireSeries::R20);
    ASSERT_EQ(r20.size(), 49u);  // 14 below 0.1 mm, 20 in the next decade, 15 from 1.00 to 5.00
    EXPECT_EQ(r20.front().name, "0.020 mm");
    EXPECT_EQ(r20.front().diameter, 0.02f);
    EXPECT_EQ(r20.back().name, "5.000 mm");
    EXPECT_EQ(r20[5].name, "0.0355 mm");
    for (std::size_t i = 1; i < r20.size(); ++i) EXPECT_LT(r20[i - 1].diameter, r20[i].diameter);
    for (const StandardWire& wire : r20) {
        // every diameter is an R20 number times a power of ten
        const double mantissa = wire.diameter / std::pow(10.0, std::floor(std::log10(wire.diameter)));
        EXPECT_NEAR(mantissa * 100, std::round(mantissa * 100), 1e-3) << wire.name;
    }
}

TEST(StandardWire, ThinnestAtOrAboveTheDesign) {
    struct Row {
        WireSeries series;
        float designed;
        const char* name;
    };
    for (const Row& row : {Row{WireSeries::Awg, 0.8917971f, "AWG 19"}, Row{WireSeries::Awg, 0.01f, "AWG 40"},
                           Row{WireSeries::R20, 0.8917971f, "0.900 mm"}, Row{WireSeries::R20, 0.9f, "0.900 mm"},
                           Row{WireSeries::R20, 0.90000004f, "1.000 mm"}, Row{WireSeries::R20, 0.001f, "0.020 mm"},
                           Row{WireSeries::R20, 5.0f, "5.000 mm"}}) {
        const StandardWire* wire = smallestAtOrAbove(row.series, row.designed);
        ASSERT_NE(wire, nullptr) << row.designed;
        EXPECT_EQ(wire->name, row.name) << row.designed;
        EXPECT_GE(wire->diameter, row.designed);
    }
    const StandardWire* awg19 = smallestAtOrAbove(WireSeries::Awg, 0.9f);
    EXPECT_EQ(awg19, smallestAtOrAbove(WireSeries::Awg, awg19->diameter));  // at counts
    EXPECT_EQ(smallestAtOrAbove(WireSeries::R20, 5.0001f), nullptr);
    EXPECT_EQ(smallestAtOrAbove(WireSeries::Awg, 11.7f), nullptr);
}

}  // namespace
}  // namespace shuntcalc::cli
