#pragma once
// One row's worth of work: the calculation the inputs ask for and, with a
// standard wire series, the same wire again at the diameter one can buy.

#include <optional>
#include <string_view>

#include "cli/calculating/calculation.h"
#include "cli/calculating/standard_wire.h"
#include "cli/reading/inputs.h"

namespace shuntcalc::cli {

struct WireOutcome {
    WireSeries series;
    StandardWire wire;
    Sizing sizing;  // the calculation from the wire's diameter
};

struct Outcome {
    Sizing designed;
    std::optional<WireOutcome> standardWire;
};

// A cell of a batch row copied through to its output row (--keep), under
// its column's name.
struct KeptCell {
    std::string_view name;
    std::string_view value;
};

// Throws CalculationError, also when a series is asked for and the case is
// no round-wire design or the designed wire is thicker than the series goes.
Outcome calculateOutcome(const Inputs& inputs, std::optional<WireSeries> series);

// Why a series cannot be used with these inputs (not a round-wire design), or none.
std::optional<std::string> wireProblem(const Inputs& inputs, Naming naming);

}  // namespace shuntcalc::cli
