#pragma once
// Values from the command line and from batch cells, read as the prompts
// read them, with the prompt's own reason when a value is refused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Without the blanks and tabs around it.
std::string_view trimmed(std::string_view text);
// With its ASCII letters in lower case: option and column names match
// whatever the case they are written in.
std::string lowered(std::string_view text);
// The parts between the separators, empty ones too: "5,,10" is three.
std::vector<std::string_view> split(std::string_view text, char separator);
// Input quoted in a message, with its control characters, bytes that are no
// UTF-8 and backslashes escaped as backslash sequences (\033, \r, \\).
std::string escaped(std::string_view text);
// A value quoted in a message: escaped, and cut short when long, so that a
// message stays a line.
std::string printable(std::string_view text);

}  // namespace shuntcalc::cli
