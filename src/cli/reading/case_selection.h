#pragma once
// Which of the four calculations the given inputs ask for, and whether they
// are enough for it. The cases follow the edit codes: a diameter given turns
// the calculation round as code dh does, a width as code wh, and otherwise
// the conductor is designed for the overheating.

#include <optional>
#include <string>
#include <string_view>

#include "cli/reading/inputs.h"
#include "compute/sizing.h"

namespace shuntcalc::cli {

// The cases are the calculation's own.
using shuntcalc::SizingCase;

// The name in JSON and CSV output: "diameter_given", "width_given",
// "round_wire_design", "strip_design".
std::string_view caseName(SizingCase sizingCase);
// For messages: "the round-wire design" and so on.
std::string_view caseDescription(SizingCase sizingCase);

// The case the calculation takes for the inputs: a diameter given, a width
// given, or else the design of a round wire (no thickness, or 0 of either
// sign) or of a strip.
SizingCase caseFor(const Inputs& inputs);

// Two inputs given together that cannot both be: "--diameter cannot be used
// together with --thickness". None when there is no such pair.
std::optional<std::string> findConflict(const Inputs& inputs, Naming naming);
// Whether giving `candidate` as well would make such a pair with `given`.
bool conflictsWithGiven(const Inputs& given, Input candidate);

// The first input the case needs that is not given, as a message.
std::optional<std::string> findMissing(const Inputs& inputs, Naming naming);

}  // namespace shuntcalc::cli
