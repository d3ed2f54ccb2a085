#pragma once
// Values from the command line and from batch cells, read as the prompts
// read them, with the prompt's own reason when a value is refused.

#include <optional>
#include <string>
#include <string_view>

#include "cli/inputs.h"

namespace shuntcalc::cli {

struct ValueReading {
    float value = 0.0f;
    std::string problem;  // empty when the value was read
};

// `what` names the option or column in the message: "--rh: 'abc' is not a
// number (Redo from start)".
ValueReading readValue(std::string_view text, const std::string& what);

// Why the text is no code of the material table, or none.
std::optional<std::string> materialProblem(std::string_view code, Naming naming);

}  // namespace shuntcalc::cli
