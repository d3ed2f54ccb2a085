#pragma once
// A batch run: a CSV file whose header names input columns, one calculation
// per row, and one output row (CSV) or object (a JSON line) per input row,
// in order. A row that cannot be read or computed gets its error and the
// run goes on; a file that cannot be read on ends it, and so does output
// that cannot be written: nothing after it would reach anyone.

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/calculating/resistance_source.h"
#include "cli/calculating/standard_wire.h"
#include "cli/reading/inputs.h"
#include "cli/writing/csv_output.h"

namespace shuntcalc::cli {

enum class BatchFormat { Csv, Json };

struct BatchSettings {
    Inputs options;  // what the command line gives; a row's own cells win
    // A row without a resistance of its own takes the one this gives at the
    // row's current; a row's resistance is kept.
    std::optional<ResistanceSource> resistanceSource;
    std::vector<std::string> keep;  // columns copied to each output row, in this order
    std::optional<WireSeries> wire;
    BatchFormat format = BatchFormat::Csv;
    CsvText csvText;  // how the CSV writes the kept cells and the errors
    std::string sourceName;  // for messages: the file name, or "standard input"
};

struct BatchSummary {
    long rows = 0;
    long failedRows = 0;
    std::string fatalError;  // "data.csv: line 7: ..." when the file could not be read on
    bool outputFailed = false;  // a write failed, and the run stopped there
    bool ok() const { return failedRows == 0 && fatalError.empty() && !outputFailed; }
};

// `beforeInputWaits`, when given, is what the input calls before a read
// that would wait for its writer: the run sets it, for as long as it runs,
// to write out the rows computed so far, so that rows from a slow writer
// come out as their lines come in.
BatchSummary runBatch(std::istream& in, std::ostream& out, const BatchSettings& settings,
                      std::function<void()>* beforeInputWaits = nullptr);

}  // namespace shuntcalc::cli
