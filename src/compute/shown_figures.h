#pragma once
// The figures the results screen shows, each described once: its name and
// unit, the value stored for it, and the number the screen prints (rounded
// to three digits where the screen rounds, formed as a product of its own
// where the screen forms one). The results screen prints them where its
// layout puts them; the command line writes them out. A new figure is added
// here, once, and both take it from here.

#include <cstddef>
#include <string_view>
#include <vector>

#include "base/params.h"

namespace shuntcalc {

enum class FigureId {
    Resistance,
    Current,
    Overheating,
    Diameter,
    Thickness,
    Width,
    Length,
    CrossSection,
    Surface,
    Resistivity,
    Tempco,
    TemperatureError,
    // Not on the screen: the command line's figures for the designer.
    Power,
    VoltageDrop,
    CurrentDensity,
    Mass,
};
inline constexpr std::size_t kFigureCount = 16;

struct FigureInfo {
    FigureId id;
    std::string_view key;   // the command line's name: "cross_section"
    std::string_view unit;  // as the command line writes it: "mm²"
    // Rounded by round3 before it is shown; otherwise shown as it stands,
    // with every digit the number format gives.
    bool rounded;
};

const FigureInfo& figureInfo(FigureId id);

// The value held for the figure: its field of the parameter set (for the
// width wh, whatever the screen forms), or for the temperature error the
// product that the screen forms. `density` (g/cm3) serves the mass alone.
float storedValue(FigureId id, const ParamSet& p, float density = 0.0f);

// What the screen rounds or prints: the field, or the product the screen
// stores as a single of its own before rounding it, the width from the
// ratio (hh * wr, whatever wh holds) and the temperature error (tc * th).
// A product beyond the single range faults (Fault 6), as on the screen.
//
// The designer's figures are formed the same way, in extended precision
// from the stored singles and stored once as a single: the power ih*ih*rh
// (W), the voltage drop ih*rh*1000 (mV), the current density ih/ss (A/mm2;
// a cross-section of 0 faults as a division does) and the mass
// density*ss*lh/1000 (g, with ss in mm2, lh in mm and the density in g/cm3).
float formedValue(FigureId id, const ParamSet& p, float density = 0.0f);

// The number the screen prints: round3 of the formed value where the figure
// is rounded (which faults for a value too small to scale), else the formed
// value itself.
float shownValue(FigureId id, const ParamSet& p, float density = 0.0f);

// The figures the results screen shows for the parameter set, in the order
// it forms them, so that the first to fault is the one the screen stops at:
// the resistivity (only with a material line), the resistance, the current,
// the overheating, then the length, the diameter for round wire or the
// thickness and the width for a strip, the cross-section, the cooling
// surface, and the temperature error (not right after the code ro).
std::vector<FigureId> screenFigures(const ParamSet& p);

}  // namespace shuntcalc
