#pragma once
// One calculation as the interactive program makes it: the inputs go into
// the parameter set as the start-up and the edit codes would put them,
// computeSizing runs, and every figure is formed exactly as the results
// screen forms it (the same products, the same round3), so that a number
// printed here is the number on the screen.

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/case_selection.h"
#include "cli/inputs.h"
#include "base/params.h"

namespace shuntcalc::cli {

struct Figure {
    std::string_view key;   // "diameter", "cross_section", ...
    float value;            // the stored single
    float displayed;        // what the screen prints: after round3 where it rounds
    std::string_view unit;
};

// The figures of one calculation, in output order, held in place: a batch
// makes one set per row, and none of it needs the heap.
class FigureList {
public:
    // the strip's figures, the most of any case, and the designer's four
    static constexpr std::size_t kCapacity = 15;

    void push_back(const Figure& figure) {
        if (size_ == kCapacity) throw std::logic_error("more figures than a calculation has");
        items_[size_++] = figure;
    }
    std::size_t size() const { return size_; }
    const Figure& operator[](std::size_t i) const { return items_[i]; }
    const Figure* begin() const { return items_.data(); }
    const Figure* end() const { return items_.data() + size_; }

private:
    std::array<Figure, kCapacity> items_{};
    std::size_t size_ = 0;
};

struct Sizing {
    SizingCase sizingCase = SizingCase::RoundWire;
    std::string material;  // a code of the material table, or "ro" for one's own
    // The parameter set after the calculation, for the screen; a shunt alloy,
    // which the screen does not know, stands there as a material of one's
    // own (code ro) with the alloy's resistivity.
    ParamSet params;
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
// findMissing say nothing) and the material a code of the table. Uses the
// global parameter set. Throws CalculationError.
Sizing calculate(const Inputs& inputs);

// The figure as the screen prints it, without the blanks around it: ".892", "-3.2".
std::string shownText(float displayed);

// The figure under that key, or null.
const Figure* findFigure(const Sizing& sizing, std::string_view key);

}  // namespace shuntcalc::cli
