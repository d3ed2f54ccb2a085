/*
 * Computes one output row for each combination of the sweeps' values and writes it through
 * RowOutput. Each round sets the swept values, calculates, then advances the positions. A
 * CalculationError becomes an error row and the run goes on, while a failed write ends it.
 */
#include "cli/sweep_run.h"

#include <cstddef>
#include <optional>
#include <variant>

#include "cli/calculating/outcome.h"
#include "cli/calculating/resistance_source.h"
#include "cli/row_output.h"

namespace shuntcalc::cli {

BatchSummary runSweeps(std::ostream& out, const BatchSettings& settings, const std::vector<Sweep>& sweeps) {
    BatchSummary summary;
    RowOutput output(out, settings, summary);
    // An odometer over the sweeps' values, the last one turning fastest.
    std::vector<std::size_t> at(sweeps.size(), 0);
    Inputs row = settings.options;
    std::optional<ResistanceSource> source = settings.resistanceSource;
    for (long line = 1;; ++line) {
        for (std::size_t i = 0; i < sweeps.size(); ++i) {
            // Every sweep needs at least one value, as position 0 is read before any size is
            // compared.
            const float value = sweeps[i].values[at[i]];
            if (sweeps[i].input) row[*sweeps[i].input] = value;
            else if (auto* drop = std::get_if<VoltageDrop>(&*source)) drop->value = value;
        }
        ++summary.rows;
        try {
            output.outcome(calculateOutcome(withSourcedResistance(row, source), settings.wire), line, {});
        } catch (const CalculationError& error) {
            output.error(line, error.what(), {});
        }
        if (!output.flushWhenFull()) return summary;
        // With sizes 2 and 3, positions {0, 2} turn to {1, 0}; after {1, 2} both wrap, turning
        // reaches 0 and the run ends.
        std::size_t turning = sweeps.size();
        while (turning > 0 && ++at[turning - 1] == sweeps[turning - 1].values.size()) at[--turning] = 0;
        if (turning == 0) break;
    }
    output.flush();
    return summary;
}

}  // namespace shuntcalc::cli
