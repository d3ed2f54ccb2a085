#pragma once
// The command line: options with the GNU conventions (getopt_long), their
// values read by the prompt's number reader, and the checks that make a
// usage error of what cannot be a calculation.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/calculating/resistance_source.h"
#include "cli/calculating/standard_wire.h"
#include "cli/reading/inputs.h"
#include "cli/reading/sweep.h"

namespace shuntcalc::cli {

enum class OutputFormat { Text, Json, Csv };

// A table of the program's own instead of a calculation.
enum class ListRequest { Materials, Wires, Columns };

struct CommandLine {
    bool help = false;
    bool version = false;
    std::optional<ListRequest> list;
    WireSeries listSeries = WireSeries::Awg;  // for --list-wires
    Inputs inputs;  // a swept input holds its first value
    std::optional<ResistanceSource> resistanceSource;  // --drop or --meter, for want of --rh
    std::vector<Sweep> sweeps;                         // in the order given
    std::vector<std::string> keep;                     // --keep: batch columns to copy, in order
    OutputFormat format = OutputFormat::Text;  // csv for a batch or a sweep unless given
    std::optional<std::string> batchFile;      // "-" for standard input
    std::optional<WireSeries> wire;
    bool csvSafe = false;  // --csv-safe: text cells a spreadsheet would run are written as texts
};

// One line naming the option and the problem.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// argv[0] is the program. Throws UsageError.
CommandLine parseCommandLine(int argc, char* const argv[]);

// The text of --help.
const char* usageText();
// The text of --version: the version, the copyright and the licence.
std::string versionText();

}  // namespace shuntcalc::cli
