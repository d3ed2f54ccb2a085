/*
 * Copies the drawn rows of a frame into one string, turning each cell into the caller's glyph for
 * it.
 */
#include "screens/results_text.h"

namespace shuntcalc {

std::string resultsText(const Frame& frame, const std::array<std::string, 256>& glyphs) {
    std::string text;
    for (int row = 2; row < frame.cursorRow && row <= kRows; ++row) {
        const std::size_t start = text.size();
        std::size_t used = start;
        for (const Cell& cell : frame.cells[static_cast<std::size_t>(row - 1)]) {
            text += glyphs[cell.ch];
            // Counted in bytes, as a glyph may take several; an all-blank row shrinks to nothing.
            if (glyphs[cell.ch] != " ") used = text.size();
        }
        text.resize(used);
        text += '\n';
    }
    return text;
}

}  // namespace shuntcalc
