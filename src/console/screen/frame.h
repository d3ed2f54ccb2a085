#pragma once
// The screen the program owns: 25 rows of 80 cells, each a code-page-866
// character byte and a PC text attribute byte, plus the cursor. Whatever the
// user's terminal shows is only a mirror of this.

#include <array>
#include <cstdint>

namespace shuntcalc {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr int kWindowRows = 24;  // line ends and wrapping never reach row 25

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

enum class CursorShape : std::uint8_t { Underline, HalfBlock };

struct Frame {
    // cells[row - 1][col - 1]: rows and columns count from 1 everywhere else.
    std::array<std::array<Cell, kCols>, kRows> cells{};
    int cursorRow = 1;
    int cursorCol = 1;  // 81 is the pending-wrap state; the visible cursor then stands in column 80
    bool cursorVisible = false;
    CursorShape cursorShape = CursorShape::Underline;
    bool operator==(const Frame&) const = default;
};

}  // namespace shuntcalc
