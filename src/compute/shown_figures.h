#pragma once
// The values of a figure, as its row of the figure table forms them: the
// value held, the value formed for showing, and the number the screen
// prints (rounded to three digits where the screen rounds).

#include "compute/figure_table.h"

namespace shuntcalc {

// The value held for the figure: its field of the parameter set, or for a
// figure no field holds, its formed value.
float storedValue(FigureId id, const FigureSource& source);

// What the screen rounds or prints: the field, or the value the row's
// formula stores as a single of its own (the width from the ratio, hh * wr,
// whatever wh holds; the temperature error tc * th; the designer's
// figures). A value beyond the single range faults (Fault 6), a zero
// divisor as a division does, as on the screen.
float formedValue(FigureId id, const FigureSource& source);

// The number the screen prints: round3 of the formed value where the figure
// is rounded (which faults for a value too small to scale), else the formed
// value itself.
float shownValue(FigureId id, const FigureSource& source);

}  // namespace shuntcalc
