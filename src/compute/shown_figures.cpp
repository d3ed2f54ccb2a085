#include "compute/shown_figures.h"

#include <array>
#include <cstddef>
#include <optional>

#include "compute/faulting_arithmetic.h"
#include "compute/round3.h"

namespace shuntcalc {

namespace {

constexpr std::array<FigureInfo, kFigureCount> kFigures = {{
    {FigureId::Resistance, "resistance", "ohm", false},
    {FigureId::Current, "current", "A", false},
    {FigureId::Overheating, "overheating", "°C", true},
    {FigureId::Diameter, "diameter", "mm", true},
    {FigureId::Thickness, "thickness", "mm", false},
    {FigureId::Width, "width", "mm", true},
    {FigureId::Length, "length", "mm", true},
    {FigureId::CrossSection, "cross_section", "mm²", true},
    {FigureId::Surface, "surface", "mm²", true},
    {FigureId::Resistivity, "resistivity", "ohm·mm²/m", false},
    {FigureId::Tempco, "tempco", "%/°C", false},
    {FigureId::TemperatureError, "temperature_error", "%", true},
    {FigureId::Power, "power", "W", true},
    {FigureId::VoltageDrop, "voltage_drop", "mV", true},
    {FigureId::CurrentDensity, "current_density", "A/mm²", true},
    {FigureId::Mass, "mass", "g", true},
}};

constexpr bool inOrderOfIds() {
    for (std::size_t i = 0; i < kFigures.size(); ++i)
        if (static_cast<std::size_t>(kFigures[i].id) != i) return false;
    return true;
}
static_assert(inOrderOfIds(), "figureInfo looks a figure up by its id");

float field(FigureId id, const ParamSet& p) {
    switch (id) {
    case FigureId::Resistance: return p.rh;
    case FigureId::Current: return p.ih;
    case FigureId::Overheating: return p.th;
    case FigureId::Diameter: return p.dh;
    case FigureId::Thickness: return p.hh;
    case FigureId::Width: return p.wh;
    case FigureId::Length: return p.lh;
    case FigureId::CrossSection: return p.ss;
    case FigureId::Surface: return p.sp;
    case FigureId::Resistivity: return p.ro;
    case FigureId::Tempco: return p.tc;
    case FigureId::TemperatureError:
    case FigureId::Power:
    case FigureId::VoltageDrop:
    case FigureId::CurrentDensity:
    case FigureId::Mass: break;
    }
    return 0.0f;
}

float temperatureError(const ParamSet& p) { return storeSingle(Extended(p.tc) * p.th); }

// The figures that are no field of their own: each a product or quotient
// formed in extended precision and stored once.
std::optional<float> product(FigureId id, const ParamSet& p, float density) {
    switch (id) {
    case FigureId::TemperatureError: return temperatureError(p);
    case FigureId::Power: return storeSingle(Extended(p.ih) * p.ih * p.rh);
    case FigureId::VoltageDrop: return storeSingle(Extended(p.ih) * p.rh * 1000.0f);
    case FigureId::CurrentDensity: return storeSingle(divide(p.ih, p.ss));
    case FigureId::Mass: return storeSingle(divide(Extended(density) * p.ss * p.lh, 1000.0f));
    default: return std::nullopt;
    }
}

}  // namespace

const FigureInfo& figureInfo(FigureId id) { return kFigures[static_cast<std::size_t>(id)]; }

float storedValue(FigureId id, const ParamSet& p, float density) {
    if (const auto formed = product(id, p, density)) return *formed;
    return field(id, p);
}

float formedValue(FigureId id, const ParamSet& p, float density) {
    // The width is formed from the ratio, whatever wh holds; the product is
    // a single-precision value of its own, so it can overflow.
    if (id == FigureId::Width) return storeSingle(Extended(p.hh) * p.wr);
    if (const auto formed = product(id, p, density)) return *formed;
    return field(id, p);
}

float shownValue(FigureId id, const ParamSet& p, float density) {
    const float formed = formedValue(id, p, density);
    return figureInfo(id).rounded ? round3(formed) : formed;
}

std::vector<FigureId> screenFigures(const ParamSet& p) {
    std::vector<FigureId> figures;
    if (findMaterial(p.materialCode) != nullptr || p.materialCode == "ro") figures.push_back(FigureId::Resistivity);
    figures.insert(figures.end(), {FigureId::Resistance, FigureId::Current, FigureId::Overheating, FigureId::Length});
    if (p.hh == 0.0f) {
        figures.push_back(FigureId::Diameter);
    } else {
        figures.insert(figures.end(), {FigureId::Thickness, FigureId::Width});
    }
    figures.insert(figures.end(), {FigureId::CrossSection, FigureId::Surface});
    if (p.lastCode != "ro") figures.push_back(FigureId::TemperatureError);
    return figures;
}

}  // namespace shuntcalc
