#pragma once
// Building expected screen rows: text continued at a column, as setColumn
// places it, counted in characters rather than UTF-8 bytes.

#include <cstddef>
#include <string>

namespace shuntcalc::testing {

inline std::size_t glyphCount(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

inline std::string continuedAt(std::string left, int column, const std::string& right) {
    left.append(static_cast<std::size_t>(column - 1) - glyphCount(left), ' ');
    return left + right;
}

}  // namespace shuntcalc::testing
