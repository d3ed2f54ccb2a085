#pragma once
// Every figure a calculation gives, one row each: its names, its units, how
// it is formed from the parameter set and which outputs show it. The
// results screen, the command line's text, JSON and CSV, their column list
// and the messages of a figure that cannot be formed all read it from here:
// a new figure is a new row (and its formula), and the outputs follow.

#include <cstddef>
#include <string_view>

#include "base/params.h"

namespace shuntcalc {

// In the order of the table, which is the order of the outputs.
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
    Power,
    VoltageDrop,
    CurrentDensity,
    Mass,
};
inline constexpr std::size_t kFigureCount = 16;

// What a figure is formed from: the parameter set after the calculation and
// the material's density (g/cm3), which only the mass reads.
struct FigureSource {
    const ParamSet& p;
    float density = 0.0f;
};
// Forms a figure's value, in extended precision from stored singles and
// stored once as a single; a fault (Fault 6 for a product beyond the single
// range, 11 for a zero divisor) stops it as it would stop the screen.
using Formula = float (*)(const FigureSource&);

// The figures' formulas, defined with the forming of the values.
namespace formulas {
float width(const FigureSource&);             // hh * wr, whatever wh holds
float temperatureError(const FigureSource&);  // tc * th, %
float power(const FigureSource&);             // ih * ih * rh, W
float voltageDrop(const FigureSource&);       // ih * rh * 1000, mV
float currentDensity(const FigureSource&);    // ih / ss, A/mm2
float mass(const FigureSource&);              // density * ss * lh / 1000, g
}  // namespace formulas

// Where a figure is shown. JSON and CSV carry every figure a calculation
// has; the text output shows the screen's figures as the screen draws them
// and the designer's below them.
enum class FigureGroup {
    Screen,    // drawn by the results screen, where its layout puts it
    Hidden,    // in JSON and CSV alone, among the screen's columns
    Designer,  // not on the screen: the designer's rows and columns after it
};

// A formed figure's parts, named in the message when it cannot be formed:
// "the product of the current, the current again and the resistance is
// beyond ...", or for a quotient "the cross-section is 0 (division by zero)".
struct FigureFactors {
    std::string_view product = {};   // "the thickness and the width ratio"; empty for a quotient
    std::string_view dividend = {};  // "the current"
    std::string_view divisor = {};   // "the cross-section"
    float ParamSet::*divisorField = nullptr;
};

struct FigureRow {
    FigureId id;
    std::string_view key;      // JSON member and CSV column: "cross_section"
    std::string_view unit;     // as JSON, CSV and the lists write it: "mm²"
    std::string_view english;  // what it is, for lists and the page: "cross-section"
    // The Russian label as the screen or the designer's rows print it
    // (" Сечение (ss) ="); the screen writes the units of its own figures
    // by its layout, the designer's rows take `russianUnit`.
    std::string_view label;
    std::string_view russianUnit;
    float ParamSet::*field;  // the field that holds it; null for a figure that is formed alone
    Formula formula;         // how it is formed for showing; null: the field as it stands
    bool rounded;            // round3 before it is shown; otherwise every digit the format gives
    FigureGroup group;
    bool needsDensity;       // formed only when the material has a density
    // Its place among the standard wire's figures of its group, 1 first;
    // 0: the standard wire's outputs leave it out.
    int wirePlace;
    std::string_view faultName;  // "the cross-section": "cannot compute the cross-section: ..."
    FigureFactors factors;       // a formed figure's parts; empty for a field
};

// The labels are the screen's texts: several write the Cyrillic р as the
// Latin p (" Пеpегpев =") and the resistance's R is a Latin R; those
// letters are part of the texts and must stay as they are.
// clang-format off
inline constexpr FigureRow kFigureTable[kFigureCount] = {
    {FigureId::Resistance, "resistance", "ohm", "resistance of the shunt",
     " Rшунта =", "", &ParamSet::rh, nullptr, false, FigureGroup::Screen, false, 0, "the resistance", {}},
    {FigureId::Current, "current", "A", "design current",
     "     Расчетный ток =", "", &ParamSet::ih, nullptr, false, FigureGroup::Screen, false, 0, "the current", {}},
    {FigureId::Overheating, "overheating", "°C", "overheating above the surroundings",
     "     Пеpегpев =", "", &ParamSet::th, nullptr, true, FigureGroup::Screen, false, 5, "the overheating", {}},
    {FigureId::Diameter, "diameter", "mm", "diameter of the round wire",
     " Диаметp (dh) =", "", &ParamSet::dh, nullptr, true, FigureGroup::Screen, false, 1, "the diameter", {}},
    {FigureId::Thickness, "thickness", "mm", "thickness of the strip",
     " Толщина (hh) =", "", &ParamSet::hh, nullptr, false, FigureGroup::Screen, false, 0, "the thickness", {}},
    {FigureId::Width, "width", "mm", "width of the strip",
     " Шиpина (wh) =", "", &ParamSet::wh, formulas::width, true, FigureGroup::Screen, false, 0, "the width",
     {"the thickness and the width ratio"}},
    {FigureId::Length, "length", "mm", "length of the conductor",
     " Длина (lh) =", "", &ParamSet::lh, nullptr, true, FigureGroup::Screen, false, 2, "the length", {}},
    {FigureId::CrossSection, "cross_section", "mm²", "cross-section",
     " Сечение (ss) =", "", &ParamSet::ss, nullptr, true, FigureGroup::Screen, false, 3, "the cross-section", {}},
    {FigureId::Surface, "surface", "mm²", "cooling (lateral) surface",
     " Повеpхность (sp) =", "", &ParamSet::sp, nullptr, true, FigureGroup::Screen, false, 4, "the cooling surface", {}},
    {FigureId::Resistivity, "resistivity", "ohm·mm²/m", "resistivity of the material",
     "   уд.сопp.=", "", &ParamSet::ro, nullptr, false, FigureGroup::Screen, false, 0, "the resistivity", {}},
    {FigureId::Tempco, "tempco", "%/°C", "temperature coefficient of resistance",
     "", "", &ParamSet::tc, nullptr, false, FigureGroup::Hidden, false, 0, "the temperature coefficient", {}},
    {FigureId::TemperatureError, "temperature_error", "%", "change of resistance at the overheating",
     " Темпеpатуpная погpешность =", "", nullptr, formulas::temperatureError, true, FigureGroup::Screen, false, 6,
     "the temperature error", {"the temperature coefficient and the overheating"}},
    {FigureId::Power, "power", "W", "power dissipated at the design current",
     " Мощность =", "Вт", nullptr, formulas::power, true, FigureGroup::Designer, false, 1,
     "the power", {"the current, the current again and the resistance"}},
    {FigureId::VoltageDrop, "voltage_drop", "mV", "voltage drop at the design current",
     " Падение напряжения =", "мВ", nullptr, formulas::voltageDrop, true, FigureGroup::Designer, false, 2,
     "the voltage drop", {"the current, the resistance and 1000"}},
    {FigureId::CurrentDensity, "current_density", "A/mm²", "current density at the design current",
     " Плотность тока =", "А/кв.мм", nullptr, formulas::currentDensity, true, FigureGroup::Designer, false, 3,
     "the current density", {{}, "the current", "the cross-section", &ParamSet::ss}},
    {FigureId::Mass, "mass", "g", "mass of the conductor",
     " Масса =", "г", nullptr, formulas::mass, true, FigureGroup::Designer, true, 4,
     "the mass", {"the density, the cross-section and the length, over 1000,"}},
};
// clang-format on

constexpr const FigureRow& figureRow(FigureId id) { return kFigureTable[static_cast<std::size_t>(id)]; }

constexpr bool figureTableInOrderOfIds() {
    for (std::size_t i = 0; i < kFigureCount; ++i)
        if (static_cast<std::size_t>(kFigureTable[i].id) != i) return false;
    return true;
}
static_assert(figureTableInOrderOfIds(), "figureRow looks a row up by its id");

// The row under that key, or null.
const FigureRow* findFigureRow(std::string_view key);

}  // namespace shuntcalc
