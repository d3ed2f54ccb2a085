#pragma once
// Outcomes as CSV rows (RFC 4180 quoting) under a header of the JSON keys;
// the cells hold the stored values as their shortest decimals, and the
// quantities a case does not produce stay empty.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/calculating/outcome.h"

namespace shuntcalc::cli {

struct CsvColumns {
    bool standardWire = false;  // the standard_wire_* columns
    bool batch = false;         // a line column first and an error column last
};

// Kept columns (a batch's) stand right after the line column.
std::vector<std::string> csvHeader(CsvColumns columns, std::span<const std::string> keptNames = {});
std::vector<std::string> csvCells(const Outcome& outcome, long line, CsvColumns columns);
std::vector<std::string> csvErrorCells(long line, std::string_view message, CsvColumns columns);

// One record: the cells quoted where RFC 4180 needs it, a line feed at the end.
std::string csvRecord(const std::vector<std::string>& cells);

// csvRecord(csvCells(...)) and csvRecord(csvErrorCells(...)) appended to
// out, the same bytes without a string per cell: a batch's rows.
// `kept` holds the row's kept cells, after the line.
void appendCsvRecord(std::string& out, const Outcome& outcome, long line, CsvColumns columns,
                     std::span<const KeptCell> kept = {});
void appendCsvErrorRecord(std::string& out, long line, std::string_view message, CsvColumns columns,
                          std::span<const KeptCell> kept = {});

}  // namespace shuntcalc::cli
