#pragma once
// The results screen as text, for an end that offers the results apart
// from the screen (the web page's Copy results).

#include <array>
#include <string>

#include "console/screen/frame.h"

namespace shuntcalc {

// The rows showResults has just drawn: from row 2 (row 1 stays empty) to the
// row above the cursor, which stands below the last line (a long inputs
// line that wraps moves that end down). Each row in `glyphs`, the bytes for
// each code-page-866 byte, with its trailing blanks dropped and a line feed
// after it.
std::string resultsText(const Frame& frame, const std::array<std::string, 256>& glyphs);

}  // namespace shuntcalc
