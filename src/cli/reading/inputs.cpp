/*
 * Keeps the names of the number inputs in one table and lays a batch row over the command line's
 * options. The labels index the table by enum value, while the merge walks it entry by entry. The
 * merge starts from the row and only fills its gaps, so nothing the row gives is replaced.
 */
#include "cli/reading/inputs.h"

#include "cli/reading/case_selection.h"

namespace shuntcalc::cli {

const std::array<InputName, kNumberInputs> kInputNames = {{
    {Input::Resistance, "resistance", "rh"},
    {Input::Current, "current", "ih"},
    {Input::Overheating, "overheating", "th"},
    {Input::Thickness, "thickness", "hh"},
    {Input::Diameter, "diameter", "dh"},
    {Input::Width, "width", "wh"},
    {Input::Resistivity, "resistivity", "ro"},
    {Input::Tempco, "tempco", ""},
    {Input::Density, "density", ""},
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
        // Checked against the row, not merged, so options already copied in cannot shut out later
        // ones.
        if (conflictsWithGiven(row, entry.input)) continue;
        merged[entry.input] = options[entry.input];
    }
    if (!row.material && options.material && !row.has(Input::Resistivity) && !row.has(Input::Tempco) &&
        !row.has(Input::Density))
        merged.material = options.material;
    return merged;
}

}  // namespace shuntcalc::cli
