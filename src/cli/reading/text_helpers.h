#pragma once
// Text helpers of the command line: trimming, case, splitting, and input
// quoted safely in a message.

#include <string>
#include <string_view>
#include <vector>

namespace shuntcalc::cli {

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
