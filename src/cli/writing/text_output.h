#pragma once
// An outcome as the results screen shows it: the program's own results
// screen is drawn into the screen model and its rows from the material line
// to the temperature error are written out in the locale's character set.

#include <string>
#include <string_view>

#include "cli/calculating/outcome.h"
#include "console/ends/charset.h"

namespace shuntcalc::cli {

// Lines ended by line feeds. `charsetName` as localeCharsetName() gives it.
// `use` as for the screens: Terminal when standard output is a terminal.
std::string outcomeText(const Outcome& outcome, std::string_view charsetName, GlyphUse use = GlyphUse::Text);

}  // namespace shuntcalc::cli
