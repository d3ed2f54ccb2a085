#pragma once
// The figures' columns of the outputs, in their order, read from the figure
// table: the screen's figures (and the coefficient) first, the designer's
// after every one of them, the standard wire's of each group beside them.
// The designer's came later than the rest: their columns follow all of the
// earlier ones, the standard wire's too, so that no earlier column moves.

#include <span>

#include "compute/figure_table.h"

namespace shuntcalc::cli {

struct FigureColumns {
    std::span<const FigureId> main;          // in the table's order
    std::span<const FigureId> designer;      // in the table's order
    std::span<const FigureId> wireMain;      // the standard wire's, by its place
    std::span<const FigureId> wireDesigner;  // the standard wire's, by its place
};

const FigureColumns& figureColumns();

}  // namespace shuntcalc::cli
