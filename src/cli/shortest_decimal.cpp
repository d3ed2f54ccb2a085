#include "cli/shortest_decimal.h"

#include <charconv>

namespace shuntcalc::cli {

std::string shortestDecimal(float value) {
    // to_chars without a format or precision gives the shortest text that
    // round-trips the float (not the double it widens to).
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace shuntcalc::cli
