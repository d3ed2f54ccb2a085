#include "compute/shown_figures.h"

#include "compute/round3.h"

namespace shuntcalc {

float storedValue(FigureId id, const FigureSource& source) {
    const FigureRow& row = figureRow(id);
    if (row.field != nullptr) return source.p.*row.field;
    return row.formula(source);
}

float formedValue(FigureId id, const FigureSource& source) {
    const FigureRow& row = figureRow(id);
    if (row.formula != nullptr) return row.formula(source);
    return source.p.*row.field;
}

float shownValue(FigureId id, const FigureSource& source) {
    const float formed = formedValue(id, source);
    return figureRow(id).rounded ? round3(formed) : formed;
}

}  // namespace shuntcalc
