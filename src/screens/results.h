#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/params.h"
#include "compute/figure_table.h"

namespace shuntcalc {

// What a results screen shows besides the figures of its shape (round wire
// when hh is 0, of either sign, a strip otherwise).
struct ResultsView {
    std::optional<std::string_view> materialLabel;  // heads the resistivity's line; none: no such line
    bool temperatureError = true;                   // false: its line stays empty
};

// The interactive program's view, from its codes: the material in force by
// its code (a menu row's label, the user's own resistivity for code ro, or
// none at all), and no temperature error right after the code ro, whose
// resistivity has no coefficient of its own yet.
ResultsView resultsViewFor(const ParamSet& p);

// One item of the screen: a figure with its label, number and unit, or an
// empty line.
struct ScreenItem {
    std::optional<FigureId> figure;  // none: an empty line
    std::string_view lead;           // printed before the label: the material's
    std::string_view unit;           // after the number, with the screen's separator
    int column = 0;                  // set before the label; 0: where the text stands
    bool endsLine = false;           // the line ends after the unit
    bool blankLineBefore = false;
};

// The screen's items from its second row on, in the order it draws them,
// which is the order it forms the figures in: the first figure that faults
// is the one the screen stops at.
std::vector<ScreenItem> resultsLayout(const ParamSet& p, const ResultsView& view);

// Clears the screen and draws the results of the parameter set, which it
// only reads, each figure formed (and perhaps faulting) where it is
// printed. Leaves the cursor at the start of the row below the last line,
// where the edit menu follows.
void drawResults(const ParamSet& p, const ResultsView& view);

// The interactive program's results screen: its own parameter set, in the
// view its codes give.
void showResults();

}  // namespace shuntcalc
