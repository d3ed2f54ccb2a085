#include "console/numbers/number_format.h"

#include <cmath>
#include <string>

#include "console/numbers/decimal_conversion.h"
#include "console/screen/screen.h"

namespace shuntcalc {

namespace {

constexpr int kShownDigits = 7;
constexpr int kExactDigits = 16;

// A decimal value D x 10^k with D given as its digits, no trailing zeros.
struct Decimal {
    std::string digits;
    int k = 0;
};

// The first sixteen significant digits of the exact decimal expansion, then
// rounded to seven by the eighth digit alone. Seven digits are fewer than a
// single carries, so 1.0499999523 shows as 1.05 and the representation error
// stays off the screen. Looking only at the eighth digit means that an exact
// tie such as 1234568.5 rounds up, where a correctly rounding conversion
// would round it to even.
Decimal sevenDigits(float magnitude) {
    // A float widens to double exactly, and the conversion rounds correctly,
    // so these are the true first sixteen digits; only the first eight matter.
    SignificantDigits exact = significantDigits(static_cast<double>(magnitude), kExactDigits);
    std::string& digits = exact.digits;
    int& exponent = exact.exponent;  // power of ten of the first digit

    const bool roundUp = digits.at(kShownDigits) >= '5';
    digits.resize(kShownDigits);
    if (roundUp) {
        int i = kShownDigits - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            // 9999999|5 and the like: the carry leaves the first digit.
            digits = "1";
            ++exponent;
        }
    }

    const auto last = digits.find_last_not_of('0');
    digits.erase(last == std::string::npos ? 1 : last + 1);
    const int n = static_cast<int>(digits.size());
    return Decimal{digits, exponent - (n - 1)};
}

std::string fixedBody(const Decimal& d) {
    const int n = static_cast<int>(d.digits.size());
    const int p = n + d.k;
    if (p >= n) return d.digits + std::string(static_cast<std::size_t>(p - n), '0');
    if (p > 0) return d.digits.substr(0, static_cast<std::size_t>(p)) + "." + d.digits.substr(static_cast<std::size_t>(p));
    // No zero before the point: .4, .0175
    return "." + std::string(static_cast<std::size_t>(-p), '0') + d.digits;
}

std::string exponentBody(const Decimal& d) {
    const int n = static_cast<int>(d.digits.size());
    const int exponent = d.k + n - 1;
    std::string body(1, d.digits[0]);
    if (n > 1) body += "." + d.digits.substr(1);
    body += 'E';
    body += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    body += static_cast<char>('0' + magnitude / 10);
    body += static_cast<char>('0' + magnitude % 10);
    return body;
}

}  // namespace

std::string formatNumber(float value) {
    // Arithmetic faults end the program before a non-finite value could be
    // stored, so these texts are never seen; they only keep the function total.
    if (std::isnan(value)) return " NaN ";
    if (std::isinf(value)) return value < 0 ? "-Inf " : " Inf ";

    const char sign = value < 0 ? '-' : ' ';  // -0 compares equal to 0 and gets the blank
    if (value == 0) return " 0 ";

    const Decimal d = sevenDigits(std::fabs(value));
    const int p = static_cast<int>(d.digits.size()) + d.k;
    const bool fixed = d.k >= -7 && p <= 7;
    return sign + (fixed ? fixedBody(d) : exponentBody(d)) + ' ';
}

void printNumber(float value) {
    // The number with its sign position and trailing blank is one item: it
    // is never split between rows unless it is longer than a whole row.
    const std::string text = formatNumber(value);
    placeItem(static_cast<int>(text.size()));
    for (char c : text) writeChar(static_cast<unsigned char>(c));
}

}  // namespace shuntcalc
