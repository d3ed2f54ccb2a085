#include "compute/figure_table.h"

#include "compute/faulting_arithmetic.h"

namespace shuntcalc {

namespace formulas {

// Each a product or quotient formed in extended precision from the stored
// singles and stored once.
float width(const FigureSource& s) { return storeSingle(Extended(s.p.hh) * s.p.wr); }
float temperatureError(const FigureSource& s) { return storeSingle(Extended(s.p.tc) * s.p.th); }
float power(const FigureSource& s) { return storeSingle(Extended(s.p.ih) * s.p.ih * s.p.rh); }
float voltageDrop(const FigureSource& s) { return storeSingle(Extended(s.p.ih) * s.p.rh * 1000.0f); }
float currentDensity(const FigureSource& s) { return storeSingle(divide(s.p.ih, s.p.ss)); }
float mass(const FigureSource& s) { return storeSingle(divide(Extended(s.density) * s.p.ss * s.p.lh, 1000.0f)); }

}  // namespace formulas

const FigureRow* findFigureRow(std::string_view key) {
    for (const FigureRow& row : kFigureTable)
        if (row.key == key) return &row;
    return nullptr;
}

}  // namespace shuntcalc
