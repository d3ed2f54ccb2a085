#pragma once
// One calculation as the interactive program makes it: the inputs go into
// the parameter set as the start-up and the edit codes would put them,
// computeSizing runs, and every figure is formed exactly as the results
// screen forms it (the same products, the same round3), so that a number
// printed here is the number on the screen.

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

struct Sizing {
    SizingCase sizingCase = SizingCase::RoundWire;
    std::string material;  // a code of the material table, or "ro" for one's own
    ParamSet params;       // the parameter set after the calculation, for the screen
    std::vector<Figure> figures;  // in output order; quantities of another layout are absent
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
