#pragma once
// Correctly rounded conversion between doubles and decimal digits, the two
// steps the number format and the number reader build on. They use the
// floating-point std::to_chars and std::from_chars where the standard
// library has them, and the C library's own correctly rounded conversions
// where it does not (the libc++ 13 of Debian's Emscripten): the same digits
// and the same doubles either way.

#include <string>
#include <string_view>

namespace shuntcalc {

// A decimal d.ddd... x 10^exponent given by its significant digits.
struct SignificantDigits {
    std::string digits;  // `count` digits, the first of them not 0
    int exponent = 0;    // the power of ten of the first digit
};

// The first `count` (1 to 17) significant digits of the exact decimal
// expansion of a positive finite double, rounded to nearest at the last one.
SignificantDigits significantDigits(double magnitude, int count);

// The double nearest to a decimal written as digits, an optional "e" and a
// signed exponent (no sign in front, no point, no blanks). A value below the
// double range gives 0; the caller keeps the text below its top.
double nearestDouble(std::string_view decimal);

namespace detail {

// The C-library way of both, chosen where the standard library lacks the
// floating-point overloads, and always built so that the tests can hold it
// against them.
SignificantDigits significantDigitsByPrintf(double magnitude, int count);
double nearestDoubleByStrtod(std::string_view decimal);

}  // namespace detail

}  // namespace shuntcalc
