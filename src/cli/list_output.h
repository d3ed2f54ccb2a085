#pragma once
// The program's own tables for scripts and the completion: the materials
// -m knows and the wires of a standard series, taken from the tables the
// calculation uses, in the command line's three formats.

#include <string>

#include "cli/standard_wire.h"

namespace shuntcalc::cli {

enum class ListFormat { Text, Csv, Json };

// Text: an aligned table under a header line. CSV: a header, then a row
// each. JSON: one object per line, as a batch writes them.
std::string materialList(ListFormat format);
std::string wireList(WireSeries series, ListFormat format);

}  // namespace shuntcalc::cli
