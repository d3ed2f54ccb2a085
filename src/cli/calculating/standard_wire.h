#pragma once
// Round wire one can buy: the AWG gauges and the R20 preferred diameters of
// enamelled winding wire, and the smallest of a series that is at least as
// thick as a designed diameter (a thicker wire stays below the allowed
// overheating, a thinner one would exceed it).

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shuntcalc::cli {

enum class WireSeries { Awg, R20 };

struct StandardWire {
    std::string name;  // "AWG 19", "AWG 4/0", "0.900 mm"
    float diameter;    // mm, as the diameter field would store it
};

// "awg" or "r20": the option's value and the JSON "series".
std::string_view seriesName(WireSeries series);
std::optional<WireSeries> seriesByName(std::string_view name);

// Every wire of the series, thinnest first.
std::span<const StandardWire> wireSeries(WireSeries series);

// The thinnest wire of the series with a diameter at or above the designed
// one; none when the designed diameter is above the series' largest.
const StandardWire* smallestAtOrAbove(WireSeries series, float designed);

// AWG gauge n from -3 (0000) to 40: 0.127 mm x 92^((36 - n) / 39).
double awgDiameter(int gauge);
std::string awgName(int gauge);

}  // namespace shuntcalc::cli
