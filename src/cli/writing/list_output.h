#pragma once
// The program's own tables for scripts and the completion: the materials
// -m knows, the wires of a standard series and the outputs' columns, taken
// from the tables the calculation uses, in the command line's three formats.

#include <string>

#include "cli/calculating/standard_wire.h"

namespace shuntcalc::cli {

enum class ListFormat { Text, Csv, Json };

// Text: an aligned table under a header line. CSV: a header, then a row
// each. JSON: one object per line, as a batch writes them.
std::string materialList(ListFormat format);
std::string wireList(WireSeries series, ListFormat format);
// Every column the outputs can have, in CSV order: its CSV name, its JSON
// member, its unit and what it holds.
std::string columnList(ListFormat format);

}  // namespace shuntcalc::cli
