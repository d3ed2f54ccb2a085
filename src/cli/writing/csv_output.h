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

// How the text cells that come from the input are written: a batch's kept
// cells and their names, and a row's error, which quotes the input.
struct CsvText {
    // Standard output is a terminal: the input's control and invisible
    // format characters are written escaped as a message quotes them
    // (escaped()), so that a cell cannot retitle the window or clear the
    // screen. Into a file or a pipe the cells keep their bytes. An error is
    // escaped already.
    bool forTerminal = false;
    // --csv-safe: a text cell that a spreadsheet would take for a formula
    // (it begins with = + - @, a tab or a CR) is written as a text, a single
    // quote before it and the cell quoted, as OWASP's page on CSV injection
    // advises. A cell that reads as a plain decimal number (-5, +1.5e3) stays
    // as it is: a spreadsheet takes it for that number.
    bool formulaGuard = false;
};

// Kept columns (a batch's) stand right after the line column.
std::vector<std::string> csvHeader(CsvColumns columns, std::span<const std::string> keptNames = {});
std::vector<std::string> csvCells(const Outcome& outcome, long line, CsvColumns columns);
std::vector<std::string> csvErrorCells(long line, std::string_view message, CsvColumns columns);

// One record: the cells quoted where RFC 4180 needs it, a line feed at the end.
// `text` applies to every cell (a header's kept names).
std::string csvRecord(const std::vector<std::string>& cells, CsvText text = {});

// csvRecord(csvCells(...)) and csvRecord(csvErrorCells(...)) appended to
// out, the same bytes without a string per cell: a batch's rows.
// `kept` holds the row's kept cells, after the line.
void appendCsvRecord(std::string& out, const Outcome& outcome, long line, CsvColumns columns,
                     std::span<const KeptCell> kept = {}, CsvText text = {});
void appendCsvErrorRecord(std::string& out, long line, std::string_view message, CsvColumns columns,
                          std::span<const KeptCell> kept = {}, CsvText text = {});

}  // namespace shuntcalc::cli
