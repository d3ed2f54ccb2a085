#pragma once
// Sweeps run as a batch is: one output row per combination of their values.

#include <ostream>
#include <vector>

#include "cli/batch.h"
#include "cli/reading/sweep.h"

namespace shuntcalc::cli {

// The rows of sweeps, every combination of their values, the last sweep's
// changing fastest, in the batch's formats and streamed as a batch is; a
// row's line is its number, from 1. `settings.options` holds the inputs
// that are not swept, and the keep list and the source name are not used.
BatchSummary runSweeps(std::ostream& out, const BatchSettings& settings, const std::vector<Sweep>& sweeps);

}  // namespace shuntcalc::cli
