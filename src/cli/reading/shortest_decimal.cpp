#include "cli/reading/shortest_decimal.h"

#include <charconv>

namespace shuntcalc::cli {

void appendShortestDecimal(std::string& out, float value) {
    // to_chars without a format or precision gives the shortest text that
    // round-trips the float (not the double it widens to).
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

std::string shortestDecimal(float value) {
    std::string text;
    appendShortestDecimal(text, value);
    return text;
}

}  // namespace shuntcalc::cli
