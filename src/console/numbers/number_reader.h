#pragma once
// Reads one number from a typed line, as the numeric prompt accepts it.

#include <string_view>

namespace shuntcalc {

enum class NumberStatus {
    Ok,            // a number and nothing but blanks, tabs and line feeds after it
    Invalid,       // anything else after the number: "Redo from start" alone
    Overflow,      // beyond the single-precision range: "Overflow", then "Redo from start"
    TypeMismatch,  // a misused type mark: "Type mismatch", then "Redo from start"
};

struct NumberReading {
    NumberStatus status = NumberStatus::Ok;
    float value = 0.0f;
    // Whether the number has a digit of its radix. The prompt takes a line
    // without one ("", "-", ".", "&H") as 0, as it always has; the command
    // line, where such a value is a slip, refuses it.
    bool anyDigit = false;
};

// The text is code-page-866 bytes as typed.
NumberReading readNumber(std::string_view text);

}  // namespace shuntcalc
