#pragma once
// Values from the command line and from batch cells, read as the prompts
// read them, with the prompt's own reason when a value is refused.

#include <optional>
#include <string>
#include <string_view>

#include "cli/reading/inputs.h"

namespace shuntcalc::cli {

// The words for a value that a single cannot hold, after "is": every
// message of an overflow ends with them, and with the fault's name.
inline constexpr std::string_view kBeyondSingleRangeWords = "beyond the single-precision range, about 3.4E+38";
inline const std::string kBeyondSingleRange = std::string(kBeyondSingleRangeWords) + " (overflow)";

struct ValueReading {
    float value = 0.0f;
    std::string problem;  // empty when the value was read
};

// `what` names the option or column in the message: "--rh: 'abc' is not a
// number (Redo from start)". A value with no digit ("-", ".", "&H"), which
// the prompt reads as 0, is refused: "--rh: '-' is not a number: it has no
// digit".
ValueReading readValue(std::string_view text, const std::string& what);

// Why the text is no code of the material table, or none.
std::optional<std::string> materialProblem(std::string_view code, Naming naming);

}  // namespace shuntcalc::cli
