#include "console/numbers/decimal_conversion.h"

#include <locale.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <version>

namespace shuntcalc {

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "d.ddde±x" as both to_chars and printf write it: the digits, then the
// exponent. Whatever stands between the first digit and the others (the
// point, or a locale's comma) is skipped, so the result cannot depend on
// the locale.
SignificantDigits splitScientific(std::string_view text) {
    SignificantDigits result;
    std::size_t pos = 0;
    for (; pos < text.size() && text[pos] != 'e'; ++pos)
        if (isDigit(text[pos])) result.digits += text[pos];
    bool negative = false;
    if (++pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    int exponent = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) exponent = exponent * 10 + (text[pos] - '0');
    result.exponent = negative ? -exponent : exponent;
    return result;
}

// The C locale as an object, so that reading numbers never depends on the
// locale the process may have installed.
locale_t cLocale() {
    static const locale_t loc = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

}  // namespace

namespace detail {

// glibc and musl (Emscripten's C library) both print the exact decimal
// expansion rounded at the requested digit, as to_chars does.
SignificantDigits significantDigitsByPrintf(double magnitude, int count) {
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, magnitude);
    return splitScientific(std::string_view(buffer, static_cast<std::size_t>(length)));
}

// glibc's and musl's strtod are correctly rounded. The text has no point,
// and the C locale object rules out any other locale's forms besides.
double nearestDoubleByStrtod(std::string_view decimal) {
    const std::string text(decimal);
    const locale_t loc = cLocale();
    const double value = loc != static_cast<locale_t>(nullptr) ? ::strtod_l(text.c_str(), nullptr, loc)
                                                              : std::strtod(text.c_str(), nullptr);
    // Below the subnormals strtod gives 0 too (with ERANGE, as it also
    // reports for subnormal results, which from_chars keeps as they are).
    return value;
}

}  // namespace detail

#if defined(__cpp_lib_to_chars)

SignificantDigits significantDigits(double magnitude, int count) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, count - 1);
    return splitScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

double nearestDouble(std::string_view decimal) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) return 0.0;  // below the double range
    return value;
}

#else

SignificantDigits significantDigits(double magnitude, int count) { return detail::significantDigitsByPrintf(magnitude, count); }

double nearestDouble(std::string_view decimal) { return detail::nearestDoubleByStrtod(decimal); }

#endif

}  // namespace shuntcalc
