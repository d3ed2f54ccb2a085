#pragma once
// One calculation as the interactive program makes it: the inputs go into
// a parameter set of its own as the start-up and the edit codes would put
// them, the sizing runs in the case they ask for, and every figure is
// formed exactly as the results screen forms it (the same products, the
// same round3), so that a number printed here is the number on the screen.

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/params.h"
#include "cli/reading/case_selection.h"
#include "cli/reading/inputs.h"
#include "compute/figure_table.h"
#include "screens/results.h"

namespace shuntcalc::cli {

struct Sizing;

struct Figure {
    FigureId id;
    std::string_view key;   // the row's: "diameter", "cross_section", ...
    float value;            // the stored single
    float shown;            // what the screen prints: after round3 where it rounds
    std::string_view unit;  // the row's
};

// The figures of one calculation, in the figure table's order, held in
// place: a batch makes one set per row, and none of it needs the heap.
class FigureList {
public:
    // Every figure of the table, at most once each.
    static constexpr std::size_t kCapacity = kFigureCount;

    std::size_t size() const { return size_; }
    const Figure& operator[](std::size_t i) const { return items_[i]; }
    const Figure* begin() const { return items_.data(); }
    const Figure* end() const { return items_.data() + size_; }
    const Figure* find(FigureId id) const;

private:
    friend Sizing calculate(const Inputs& inputs);
    std::array<Figure, kCapacity> items_{};
    std::size_t size_ = 0;
};

struct Sizing {
    SizingCase sizingCase = SizingCase::RoundWire;
    std::string material;  // a code of the material table, or "ro" for one's own
    ParamSet params;       // every field after the calculation
    // How the results screen shows it: a shunt alloy, which the screen does
    // not know, as a material of one's own with the alloy's resistivity.
    ResultsView view;
    std::optional<float> density;  // g/cm3: the material's, or --density; none without
    const Material* materialRow = nullptr;  // the material's row; none for one's own
    FigureList figures;    // in output order; quantities of another layout are absent
};

// A calculation that cannot be carried out, in words: "cannot compute the
// diameter: the overheating is 0 (division by zero)".
class CalculationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The inputs must be complete and free of conflicts (findConflict and
// findMissing say nothing) and the material a code of the table. Touches
// no state but its own. Throws CalculationError.
Sizing calculate(const Inputs& inputs);

// The figure as the screen prints it, without the blanks around it: ".892", "-3.2".
std::string shownText(float shown);

// The figure under that key, or null.
const Figure* findFigure(const Sizing& sizing, std::string_view key);

}  // namespace shuntcalc::cli
