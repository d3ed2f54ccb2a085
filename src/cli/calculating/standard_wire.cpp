/*
 * Builds the two wire series as tables sorted from thin to thick and searches them for a designed
 * diameter. The tables are made on the first request and kept, and both the search and callers
 * that take the last entry as the thickest rely on their order.
 */
#include "cli/calculating/standard_wire.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace shuntcalc::cli {

namespace {

constexpr int kThickestAwg = -3;  // 0000
constexpr int kThinnestAwg = 40;

// Gauge numbers fall as the wire gets thicker, so counting down from 40 to -3 yields rising
// diameters.
std::vector<StandardWire> makeAwg() {
    std::vector<StandardWire> wires;
    for (int gauge = kThinnestAwg; gauge >= kThickestAwg; --gauge)
        wires.push_back({awgName(gauge), static_cast<float>(awgDiameter(gauge))});
    return wires;
}

// ISO 3 R20 preferred numbers, in hundredths, for one decade.
constexpr std::array<int, 20> kR20 = {100, 112, 125, 140, 160, 180, 200, 224, 250, 280,
                                      315, 355, 400, 450, 500, 560, 630, 710, 800, 900};

// Named with three decimals, or four where the number needs them
// (0.0224 mm), as winding-wire tables write diameters.
std::string r20Name(int hundredths, int decade) {
    const double diameter = hundredths / 100.0 * std::pow(10.0, decade);
    // For example, 224 in decade -2 is 0.0224 and needs four decimals, while 200 there is 0.020
    // and 224 in decade -1 is 0.224.
    const int decimals = decade <= -2 && hundredths % 10 != 0 ? 4 : 3;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f mm", decimals, diameter);
    return text;
}

std::vector<StandardWire> makeR20() {
    std::vector<StandardWire> wires;
    for (int decade = -2; decade <= 0; ++decade) {
        for (int hundredths : kR20) {
            // 0.020 mm to 5.00 mm
            if (hundredths < 200 && decade == -2) continue;
            if (hundredths > 500 && decade == 0) continue;
            // The diameter is the single of the decimal, as if it were typed.
            const std::string name = r20Name(hundredths, decade);
            // Parsing stops at the blank before the unit, so the diameter is exactly the number
            // the name shows.
            wires.push_back({name, std::strtof(name.c_str(), nullptr)});
        }
    }
    return wires;
}

}  // namespace

// Gauge 36 has exponent 0 and gives 0.127 mm; gauge -3 has exponent 1 and gives 11.684 mm.
double awgDiameter(int gauge) { return 0.127 * std::pow(92.0, (36.0 - gauge) / 39.0); }

std::string awgName(int gauge) {
    // Gauge 0 becomes 1/0 and gauge -3 becomes 4/0.
    if (gauge <= 0) return "AWG " + std::to_string(1 - gauge) + "/0";
    return "AWG " + std::to_string(gauge);
}

std::string_view seriesName(WireSeries series) { return series == WireSeries::Awg ? "awg" : "r20"; }

std::optional<WireSeries> seriesByName(std::string_view name) {
    if (name == "awg") return WireSeries::Awg;
    if (name == "r20") return WireSeries::R20;
    return std::nullopt;
}

// The vectors are static and not changed after construction, so spans and wire pointers taken from
// them stay valid between calls.
std::span<const StandardWire> wireSeries(WireSeries series) {
    static const std::vector<StandardWire> awg = makeAwg();
    static const std::vector<StandardWire> r20 = makeR20();
    return series == WireSeries::Awg ? std::span<const StandardWire>(awg) : std::span<const StandardWire>(r20);
}

// The first match is the thinnest only because the series ascends; an equal diameter counts as a
// match.
const StandardWire* smallestAtOrAbove(WireSeries series, float designed) {
    for (const StandardWire& wire : wireSeries(series))
        if (wire.diameter >= designed) return &wire;
    return nullptr;
}

}  // namespace shuntcalc::cli
