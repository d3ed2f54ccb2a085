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
};

// The text is code-page-866 bytes as typed.
NumberReading readNumber(std::string_view text);

}  // namespace shuntcalc
