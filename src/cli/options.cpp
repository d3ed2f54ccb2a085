#include "cli/options.h"

#include <getopt.h>

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "cli/calculating/outcome.h"
#include "cli/option_suggestion.h"
#include "cli/option_table.h"
#include "cli/reading/case_selection.h"
#include "cli/reading/text_helpers.h"
#include "cli/reading/value_reading.h"
#include "cli/writing/csv_output.h"

namespace shuntcalc::cli {

namespace {

// getopt_long's value for a long option: its row's place in the table after
// every char, so that it never equals a letter, which getopt returns for
// the short option ("-m").
constexpr int kFirstRow = 256;

// The rows as getopt_long reads them, a code beside its long name, and the
// same names for the messages.
struct OptionNames {
    std::vector<option> getopt;
    std::vector<std::string_view> names;
    std::string letters;  // getopt_long's short options
};

OptionNames optionNames() {
    OptionNames result;
    // '-' keeps the arguments in their order (see the loop), ':' tells a
    // missing value from an unknown option.
    result.letters = "-:";
    const std::span<const OptionRow> rows = optionRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OptionRow& row = rows[i];
        const int hasArgument = row.argument.empty() ? no_argument : required_argument;
        const int value = kFirstRow + static_cast<int>(i);
        result.getopt.push_back({row.name.data(), hasArgument, nullptr, value});
        result.names.push_back(row.name);
        if (!row.code.empty()) {
            result.getopt.push_back({row.code.data(), hasArgument, nullptr, value});
            result.names.push_back(row.code);
        }
        if (row.letter != 0) {
            result.letters += row.letter;
            if (!row.argument.empty()) result.letters += ':';
        }
    }
    result.getopt.push_back({nullptr, 0, nullptr, 0});
    return result;
}

// The row of getopt_long's value: a long option's, or the letter's.
const OptionRow& rowOf(int value) {
    const std::span<const OptionRow> rows = optionRows();
    if (value >= kFirstRow) return rows[static_cast<std::size_t>(value - kFirstRow)];
    for (const OptionRow& row : rows)
        if (row.letter == value) return row;
    throw std::logic_error("getopt_long returned an option the table does not have");
}

// getopt_long is told to stay quiet; its refusals are put in our words
// here, from the argument it refused.
std::string refusal(std::span<const std::string_view> names, std::string_view argument, int shortOption,
                    bool missingValue) {
    if (!argument.starts_with("--")) {
        const std::string name = shortOption != 0 ? std::string("-") + static_cast<char>(shortOption) : std::string(argument);
        return missingValue ? name + ": a value is missing" : "unknown option '" + printable(name) + "'";
    }
    const std::string_view written = argument.substr(2, argument.find('=') - 2);
    std::vector<std::string> matches;
    for (const std::string_view name : names) {
        if (name == written) return "--" + std::string(name) + (missingValue ? ": a value is missing" : ": takes no value");
        if (name.starts_with(written)) matches.push_back("--" + std::string(name));
    }
    if (matches.size() == 1) return matches[0] + (missingValue ? ": a value is missing" : ": takes no value");
    if (matches.size() > 1) {
        std::string list;
        for (const std::string& match : matches) list += (list.empty() ? "" : ", ") + match;
        return "ambiguous option '--" + printable(written) + "' (" + list + ")";
    }
    return "unknown option '--" + printable(written) + "'" + suggestion(names, written);
}

// An argument of one dash and a whole long name or code ("-rh", "-hh",
// "-material"): the menu's codes invite it, and getopt would read it as a
// cluster of letters ("-hh" as -h -h, "-rh" as an unknown -r). No cluster
// that means something spells a name, so such a word is taken for the
// long option it names. Clusters such as "-mcu" (-m cu) are no names.
std::optional<std::string> singleDashProblem(std::span<const std::string_view> names, std::string_view argument) {
    if (argument.size() < 3 || argument[0] != '-' || argument[1] == '-') return std::nullopt;
    const std::string_view written = argument.substr(1, argument.find('=') - 1);
    const std::string name = lowered(written);
    for (const std::string_view candidate : names) {
        if (name == candidate)
            return "unknown option '-" + printable(written) + "'; did you mean '--" + std::string(candidate) + "'?";
    }
    return std::nullopt;
}

std::string optionName(const std::vector<option>& table, int value, int longIndex) {
    if (longIndex >= 0) return "--" + std::string(table[static_cast<std::size_t>(longIndex)].name);
    return std::string("-") + static_cast<char>(value);
}

OutputFormat formatByName(std::string_view name) {
    if (name == "text") return OutputFormat::Text;
    if (name == "json") return OutputFormat::Json;
    if (name == "csv") return OutputFormat::Csv;
    throw UsageError("--format: unknown format '" + printable(name) + "' (text, json or csv)");
}

// --keep's names, each once; they are the file's columns, matched as the
// header's names are, without the blanks around them.
std::vector<std::string> keptColumns(std::string_view text) {
    std::vector<std::string> names;
    for (std::string_view part : split(text, ',')) {
        const std::string name(trimmed(part));
        if (name.empty()) throw UsageError("--keep: a column name is empty");
        for (const std::string& earlier : names)
            if (lowered(earlier) == lowered(name)) throw UsageError("--keep: '" + printable(name) + "' is named twice");
        names.push_back(name);
    }
    return names;
}

// A kept column stands beside the output's own: it must not take the name
// of one of them, or a JSON object would hold a key twice.
void checkKeptNames(const CommandLine& line) {
    std::vector<std::string> taken = csvHeader(CsvColumns{true, true});
    taken.emplace_back("standard_wire");
    for (const std::string& name : line.keep) {
        for (const std::string& own : taken)
            if (lowered(name) == own) throw UsageError("--keep: '" + printable(name) + "' is a column of the output already");
    }
}

void checkSweeps(const CommandLine& line, bool formatGiven) {
    if (line.sweeps.empty()) return;
    if (line.batchFile) throw UsageError(line.sweeps.front().option + ": a list or a range cannot be used with --batch");
    if (formatGiven && line.format == OutputFormat::Text)
        throw UsageError("--format text cannot be used with a list or a range (csv or json)");
    std::size_t rows = 1;
    for (const Sweep& sweep : line.sweeps) {
        if (sweep.values.size() > kMaxSweepRows / rows)
            throw UsageError("the lists and ranges give more than " + std::to_string(kMaxSweepRows) + " rows");
        rows *= sweep.values.size();
    }
}

bool swept(const CommandLine& line, Input input) {
    for (const Sweep& sweep : line.sweeps)
        if (sweep.input == input) return true;
    return false;
}

void checkComplete(const CommandLine& line, bool formatGiven) {
    if (auto conflict = findConflict(line.inputs, Naming::Option)) throw UsageError(*conflict);
    if (line.resistanceSource && line.inputs.has(Input::Resistance))
        throw UsageError(sourceOption(*line.resistanceSource) + " cannot be used together with --resistance");
    if (!line.keep.empty()) {
        if (!line.batchFile) throw UsageError("--keep needs --batch");
        checkKeptNames(line);
    }
    checkSweeps(line, formatGiven);
    // Only a CSV reaches a spreadsheet: asked for with anything else, the
    // option would promise a safety it does not give.
    if (line.csvSafe && line.format != OutputFormat::Csv)
        throw UsageError("--csv-safe needs CSV output (--format csv; --batch and the ranges write CSV unless "
                         "--format json)");
    if (line.batchFile) {
        if (formatGiven && line.format == OutputFormat::Text)
            throw UsageError("--format text cannot be used with --batch (csv or json)");
        return;
    }
    // The resistance the source gives counts as given; whether it can be
    // computed is the calculation's to say.
    Inputs checked = line.inputs;
    if (const auto& source = line.resistanceSource) {
        if (auto missing = sourceMissing(checked, *source, Naming::Option)) throw UsageError(*missing);
        if (!swept(line, Input::Current)) {
            if (auto problem = sourceProblem(*source, *checked[Input::Current])) throw UsageError(*problem);
        }
        checked[Input::Resistance] = 0.0f;
    }
    if (auto missing = findMissing(checked, Naming::Option)) throw UsageError(*missing);
    // A swept thickness may change the case from row to row: each row then
    // says whether its case takes a standard wire.
    if (line.wire && !swept(line, Input::Thickness)) {
        if (auto problem = wireProblem(checked, Naming::Option)) throw UsageError(*problem);
    }
}

}  // namespace

CommandLine parseCommandLine(int argc, char* const argv[]) {
    const OptionNames table = optionNames();
    CommandLine line;
    bool formatGiven = false;
    // One rule for every option: it is given once. A long name and its
    // code, -m and --material, -h and --help are one row.
    std::set<const OptionRow*> given;
    std::string listName;   // the list option, for the messages
    std::string otherName;  // the first option that is neither a list nor --format
    bool dropGiven = false;
    bool meterGiven = false;

    opterr = 0;
    optind = 0;  // a fresh scan, also when called again
    int looked = 0;
    for (;;) {
        // Each argument is looked at once before getopt reads it: at the
        // start of a cluster, never at a value, never inside a cluster.
        // The leading '-' makes getopt keep the order of the arguments,
        // so the next one it reads is the one at optind.
        const int next = optind == 0 ? 1 : optind;
        if (next < argc && next != looked) {
            looked = next;
            if (auto problem = singleDashProblem(table.names, argv[next])) throw UsageError(*problem);
        }
        int longIndex = -1;
        const int value = getopt_long(argc, argv, table.letters.c_str(), table.getopt.data(), &longIndex);
        if (value == -1) break;
        if (value == 1) throw UsageError("unexpected argument '" + printable(optarg) + "'");
        if (value == '?' || value == ':') {
            const char* argument = optind - 1 < argc && optind > 0 ? argv[optind - 1] : "";
            throw UsageError(refusal(table.names, argument, optopt, value == ':'));
        }
        const OptionRow& row = rowOf(value);
        const std::string name = optionName(table.getopt, value, longIndex);
        if (!given.insert(&row).second) throw UsageError(name + ": given more than once");
        const std::string_view text = optarg != nullptr ? optarg : "";
        // An unset variable in a script ("--rh $R") must not pass for 0, as
        // an empty line does at the prompt.
        if (optarg != nullptr && row.action != OptionAction::Batch && trimmed(text).empty())
            throw UsageError(name + ": the value is empty");
        if (row.action == OptionAction::ListMaterials || row.action == OptionAction::ListWires ||
            row.action == OptionAction::ListColumns) {
            if (line.list) throw UsageError(listName + " cannot be used together with " + name);
            listName = name;
        } else if (row.action != OptionAction::Format && otherName.empty()) {
            otherName = name;
        }
        switch (row.action) {
        case OptionAction::Help: line.help = true; break;
        case OptionAction::Version: line.version = true; break;
        case OptionAction::Material:
            if (auto problem = materialProblem(text, Naming::Option)) throw UsageError(*problem);
            line.inputs.material = std::string(text);
            break;
        case OptionAction::Format:
            line.format = formatByName(text);
            formatGiven = true;
            break;
        case OptionAction::Batch:
            if (text.empty()) throw UsageError("--batch: the file name is empty (- reads standard input)");
            line.batchFile = std::string(text);
            break;
        case OptionAction::Wire:
            line.wire = seriesByName(text);
            if (!line.wire) throw UsageError("--wire: unknown series '" + printable(text) + "' (awg or r20)");
            break;
        case OptionAction::ListMaterials: line.list = ListRequest::Materials; break;
        case OptionAction::ListColumns: line.list = ListRequest::Columns; break;
        case OptionAction::ListWires: {
            const auto series = seriesByName(text);
            if (!series) throw UsageError("--list-wires: unknown series '" + printable(text) + "' (awg or r20)");
            line.list = ListRequest::Wires;
            line.listSeries = *series;
            break;
        }
        case OptionAction::Drop: {
            if (meterGiven) throw UsageError("--drop cannot be used together with --meter");
            dropGiven = true;
            const DropReading reading = readDrop(text);
            if (!reading.numbers.problem.empty()) throw UsageError(reading.numbers.problem);
            line.resistanceSource = VoltageDrop{reading.numbers.values.front(), reading.volts};
            if (reading.numbers.sweep) line.sweeps.push_back({std::nullopt, reading.numbers.values, name});
            break;
        }
        case OptionAction::Meter: {
            if (dropGiven) throw UsageError("--meter cannot be used together with --drop");
            meterGiven = true;
            const MeterReading reading = readMeter(text);
            if (!reading.problem.empty()) throw UsageError(reading.problem);
            line.resistanceSource = reading.meter;
            break;
        }
        case OptionAction::Keep:
            line.keep = keptColumns(text);
            break;
        case OptionAction::CsvSafe: line.csvSafe = true; break;
        case OptionAction::Input: {
            SweepReading reading = readSweep(text, name);
            if (!reading.problem.empty()) throw UsageError(reading.problem);
            line.inputs[row.input] = reading.values.front();
            if (reading.sweep) line.sweeps.push_back({row.input, std::move(reading.values), name});
            break;
        }
        }
    }
    if (optind < argc) throw UsageError("unexpected argument '" + printable(argv[optind]) + "'");
    if (line.help || line.version) return line;
    if (line.list) {
        // A list is the program's own table: there is nothing to compute.
        if (!otherName.empty()) throw UsageError(listName + " cannot be used together with " + otherName);
        return line;
    }
    if ((line.batchFile || !line.sweeps.empty()) && !formatGiven) line.format = OutputFormat::Csv;
    checkComplete(line, formatGiven);
    return line;
}

}  // namespace shuntcalc::cli
