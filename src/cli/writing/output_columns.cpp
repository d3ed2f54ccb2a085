/*
 * Splits the figure table's ids into four lists, designer's or not and each again for the standard
 * wire, and hands them out as spans over vectors built once, on the first call.
 */
#include "cli/writing/output_columns.h"

#include <algorithm>
#include <vector>

namespace shuntcalc::cli {

namespace {

bool inDesignerGroup(const FigureRow& row) { return row.group == FigureGroup::Designer; }

// With designer false this takes every other group, the hidden figures included.
std::vector<FigureId> inTableOrder(bool designer) {
    std::vector<FigureId> ids;
    for (const FigureRow& row : kFigureTable)
        if (inDesignerGroup(row) == designer) ids.push_back(row.id);
    return ids;
}

// A place of 0 or less means no wire column. Places 3, 0, 1 give the third row, then the first;
// equal places keep the table's order.
std::vector<FigureId> wireOrder(bool designer) {
    std::vector<const FigureRow*> rows;
    for (const FigureRow& row : kFigureTable)
        if (inDesignerGroup(row) == designer && row.wirePlace > 0) rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FigureRow* a, const FigureRow* b) { return a->wirePlace < b->wirePlace; });
    std::vector<FigureId> ids;
    for (const FigureRow* row : rows) ids.push_back(row->id);
    return ids;
}

}  // namespace

const FigureColumns& figureColumns() {
    // Static because the returned spans point into these vectors, which must outlive the call and
    // stay unchanged.
    static const std::vector<FigureId> main = inTableOrder(false);
    static const std::vector<FigureId> designer = inTableOrder(true);
    static const std::vector<FigureId> wireMain = wireOrder(false);
    static const std::vector<FigureId> wireDesigner = wireOrder(true);
    static const FigureColumns columns{main, designer, wireMain, wireDesigner};
    return columns;
}

}  // namespace shuntcalc::cli
