#include "cli/inputs.h"

#include "cli/case_selection.h"

namespace shuntcalc::cli {

const std::array<InputName, kNumberInputs> kInputNames = {{
    {Input::Resistance, "resistance", "rh", "ohm"},
    {Input::Current, "current", "ih", "A"},
    {Input::Overheating, "overheating", "th", "°C"},
    {Input::Thickness, "thickness", "hh", "mm"},
    {Input::Diameter, "diameter", "dh", "mm"},
    {Input::Width, "width", "wh", "mm"},
    {Input::Resistivity, "resistivity", "ro", "ohm·mm²/m"},
    {Input::Tempco, "tempco", "", "%/°C"},
    {Input::Density, "density", "", "g/cm³"},
}};

const InputName& nameOf(Input input) { return kInputNames[static_cast<std::size_t>(input)]; }

std::string label(Input input, Naming naming) {
    const std::string name(nameOf(input).name);
    return naming == Naming::Option ? "--" + name : name;
}

std::string materialLabel(Naming naming) {
    const std::string name(kMaterialName);
    return naming == Naming::Option ? "--" + name : name;
}

Inputs overlay(const Inputs& options, const Inputs& row) {
    Inputs merged = row;
    for (const InputName& entry : kInputNames) {
        if (row.has(entry.input) || !options.has(entry.input)) continue;
        if (conflictsWithGiven(row, entry.input)) continue;
        merged[entry.input] = options[entry.input];
    }
    if (!row.material && options.material && !row.has(Input::Resistivity) && !row.has(Input::Tempco) &&
        !row.has(Input::Density))
        merged.material = options.material;
    return merged;
}

}  // namespace shuntcalc::cli
