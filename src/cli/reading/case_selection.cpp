/*
 * Sorts a set of inputs into one of four calculations and reports, as message text, what clashes
 * or is lacking. The case is chosen from which inputs are present, and only a thickness is also
 * looked at by value. parseCommandLine asks for conflicts before missing inputs, and that order
 * matters: the choice of case takes a diameter before a width without noticing that both were
 * given. Nothing is stored between calls.
 */
#include "cli/reading/case_selection.h"

#include <array>
#include <span>
#include <utility>

namespace shuntcalc::cli {

namespace {

// A diameter makes the wire round and the overheating a result; a width
// makes the overheating a result too.
constexpr std::array<std::pair<Input, Input>, 4> kConflicts = {{
    {Input::Diameter, Input::Thickness},
    {Input::Diameter, Input::Width},
    {Input::Overheating, Input::Diameter},
    {Input::Overheating, Input::Width},
}};

// The code is added only in option naming and only when the input has one, so resistance reads
// "--resistance (--rh)".
std::string withCode(Input input, Naming naming) {
    std::string text = label(input, naming);
    const std::string_view code = nameOf(input).code;
    if (naming == Naming::Option && !code.empty()) text += " (--" + std::string(code) + ")";
    return text;
}

std::string together(const std::string& first, const std::string& second) {
    return first + " cannot be used together with " + second;
}

}  // namespace

std::string_view caseName(SizingCase sizingCase) {
    switch (sizingCase) {
    case SizingCase::DiameterGiven: return "diameter_given";
    case SizingCase::WidthGiven: return "width_given";
    case SizingCase::RoundWire: return "round_wire_design";
    case SizingCase::Strip: return "strip_design";
    }
    // Reached only by a value outside the enumerators; without a default in the switch, a compiler
    // can warn about a case that has no name.
    return "";
}

std::string_view caseDescription(SizingCase sizingCase) {
    switch (sizingCase) {
    case SizingCase::DiameterGiven: return "the calculation from a diameter";
    case SizingCase::WidthGiven: return "the calculation from a width";
    case SizingCase::RoundWire: return "the round-wire design";
    case SizingCase::Strip: return "the strip design";
    }
    return "";
}

SizingCase caseFor(const Inputs& inputs) {
    if (inputs.has(Input::Diameter)) return SizingCase::DiameterGiven;
    if (inputs.has(Input::Width)) return SizingCase::WidthGiven;
    // With neither diameter nor width, a thickness of 0 gives RoundWire and 0.2 gives Strip.
    const bool round = !inputs.has(Input::Thickness) || *inputs[Input::Thickness] == 0.0f;
    return round ? SizingCase::RoundWire : SizingCase::Strip;
}

std::optional<std::string> findConflict(const Inputs& inputs, Naming naming) {
    for (const auto& [first, second] : kConflicts) {
        if (inputs.has(first) && inputs.has(second)) return together(label(first, naming), label(second, naming));
    }
    // A built-in material brings its resistivity, its coefficient and its density.
    for (Input own : {Input::Resistivity, Input::Tempco, Input::Density}) {
        // The same three inputs are tested in conflictsWithGiven; a change here belongs there too.
        if (inputs.material && inputs.has(own)) return together(materialLabel(naming), label(own, naming));
    }
    return std::nullopt;
}

// Each pair is stored one way round, so both ends are tested: with an overheating given, a
// diameter matches as the second of its pair.
bool conflictsWithGiven(const Inputs& given, Input candidate) {
    for (const auto& [first, second] : kConflicts) {
        if (candidate == first && given.has(second)) return true;
        if (candidate == second && given.has(first)) return true;
    }
    return (candidate == Input::Resistivity || candidate == Input::Tempco || candidate == Input::Density) &&
           given.material.has_value();
}

std::optional<std::string> findMissing(const Inputs& inputs, Naming naming) {
    const SizingCase sizingCase = caseFor(inputs);
    static constexpr Input kGivenDiameter[] = {Input::Resistance, Input::Current};
    static constexpr Input kGivenWidth[] = {Input::Thickness, Input::Resistance, Input::Current};
    static constexpr Input kDesign[] = {Input::Resistance, Input::Current, Input::Overheating};
    std::span<const Input> needed = kDesign;
    if (sizingCase == SizingCase::DiameterGiven) needed = kGivenDiameter;
    if (sizingCase == SizingCase::WidthGiven) needed = kGivenWidth;
    // Every row of a batch comes here: the message is made only when it is needed.
    auto why = [&] { return ": " + std::string(caseDescription(sizingCase)) + " needs it"; };
    // Only presence counts, not the value: parseCommandLine enters a resistance of 0 to stand for
    // one that --drop or --meter will give. The array's order decides which gap is named first.
    for (Input input : needed) {
        if (!inputs.has(input)) return "missing " + withCode(input, naming) + why();
    }
    if (!inputs.material && !inputs.has(Input::Resistivity)) {
        return "missing " + materialLabel(naming) + ", or " + withCode(Input::Resistivity, naming) + " for a material of one's own" + why();
    }
    return std::nullopt;
}

}  // namespace shuntcalc::cli
