#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "cli/case_selection.h"
#include "cli/csv_output.h"
#include "cli/outcome.h"
#include "cli/text_helpers.h"
#include "cli/value_reading.h"

namespace shuntcalc::cli {

namespace {

// getopt_long's values for the options without a letter; the inputs follow
// kFirstInput in the order of Input, long name and code alike.
enum : int {
    kHelp = 'h',
    kMaterial = 'm',
    kVersion = 256,
    kFormat,
    kBatch,
    kWire,
    kListMaterials,
    kListWires,
    kDrop,
    kMeter,
    kKeep,
    kFirstInput,
};

int optionValue(Input input) { return kFirstInput + static_cast<int>(input); }

std::vector<option> optionTable() {
    std::vector<option> table;
    for (const InputName& entry : kInputNames) {
        table.push_back({entry.name.data(), required_argument, nullptr, optionValue(entry.input)});
        if (!entry.code.empty()) table.push_back({entry.code.data(), required_argument, nullptr, optionValue(entry.input)});
    }
    table.push_back({"material", required_argument, nullptr, kMaterial});
    table.push_back({"format", required_argument, nullptr, kFormat});
    table.push_back({"batch", required_argument, nullptr, kBatch});
    table.push_back({"wire", required_argument, nullptr, kWire});
    table.push_back({"list-materials", no_argument, nullptr, kListMaterials});
    table.push_back({"list-wires", required_argument, nullptr, kListWires});
    table.push_back({"drop", required_argument, nullptr, kDrop});
    table.push_back({"meter", required_argument, nullptr, kMeter});
    table.push_back({"keep", required_argument, nullptr, kKeep});
    table.push_back({"help", no_argument, nullptr, kHelp});
    table.push_back({"version", no_argument, nullptr, kVersion});
    table.push_back({nullptr, 0, nullptr, 0});
    return table;
}

// The edit distance of two names with a swap of two neighbouring letters as
// one edit, as a typist makes it ("--currnet"): the restricted
// Damerau-Levenshtein distance (optimal string alignment).
std::size_t editDistance(std::string_view a, std::string_view b) {
    const std::size_t width = b.size() + 1;
    std::vector<std::size_t> d((a.size() + 1) * width);
    auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * width + j]; };
    for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
    for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(a.size(), b.size());
}

// "; did you mean '--format'?" for the names nearest to an unknown one,
// or nothing when none is near. Two edits make a near name, one for the
// two-letter codes: two edits turn any code into any other.
std::string suggestion(const std::vector<option>& table, std::string_view written) {
    const std::string name = lowered(written);
    std::size_t best = 3;
    std::vector<std::string_view> nearest;
    for (const option& entry : table) {
        if (entry.name == nullptr) break;
        const std::string_view candidate = entry.name;
        const std::size_t distance = editDistance(name, candidate);
        if (distance > (candidate.size() <= 3 ? 1U : 2U) || distance > best) continue;
        if (distance < best) nearest.clear();
        best = distance;
        nearest.push_back(candidate);
    }
    if (nearest.empty()) return {};
    std::string text = "; did you mean ";
    for (std::size_t i = 0; i < nearest.size(); ++i) {
        if (i > 0) text += i + 1 == nearest.size() ? " or " : ", ";
        text += "'--" + std::string(nearest[i]) + "'";
    }
    return text + "?";
}

// getopt_long is told to stay quiet; its refusals are put in our words
// here, from the argument it refused.
std::string refusal(const std::vector<option>& table, std::string_view argument, int shortOption, bool missingValue) {
    if (!argument.starts_with("--")) {
        const std::string name = shortOption != 0 ? std::string("-") + static_cast<char>(shortOption) : std::string(argument);
        return missingValue ? name + ": a value is missing" : "unknown option '" + printable(name) + "'";
    }
    const std::string_view written = argument.substr(2, argument.find('=') - 2);
    std::vector<std::string> matches;
    for (const option& entry : table) {
        if (entry.name == nullptr) break;
        const std::string_view name = entry.name;
        if (name == written) return "--" + std::string(name) + (missingValue ? ": a value is missing" : ": takes no value");
        if (name.starts_with(written)) matches.push_back("--" + std::string(name));
    }
    if (matches.size() == 1) return matches[0] + (missingValue ? ": a value is missing" : ": takes no value");
    if (matches.size() > 1) {
        std::string list;
        for (const std::string& match : matches) list += (list.empty() ? "" : ", ") + match;
        return "ambiguous option '--" + printable(written) + "' (" + list + ")";
    }
    return "unknown option '--" + printable(written) + "'" + suggestion(table, written);
}

// An argument of one dash and a whole long name or code ("-rh", "-hh",
// "-material"): the menu's codes invite it, and getopt would read it as a
// cluster of letters ("-hh" as -h -h, "-rh" as an unknown -r). No cluster
// that means something spells a name, so such a word is taken for the
// long option it names. Clusters such as "-mcu" (-m cu) are no names.
std::optional<std::string> singleDashProblem(const std::vector<option>& table, std::string_view argument) {
    if (argument.size() < 3 || argument[0] != '-' || argument[1] == '-') return std::nullopt;
    const std::string_view written = argument.substr(1, argument.find('=') - 1);
    const std::string name = lowered(written);
    for (const option& entry : table) {
        if (entry.name == nullptr) break;
        if (name == entry.name)
            return "unknown option '-" + printable(written) + "'; did you mean '--" + std::string(entry.name) + "'?";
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
    const std::vector<option> table = optionTable();
    CommandLine line;
    bool formatGiven = false;
    // One rule for every option: it is given once. A long name and its
    // code, -m and --material, -h and --help share their getopt value.
    std::set<int> given;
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
            if (auto problem = singleDashProblem(table, argv[next])) throw UsageError(*problem);
        }
        int longIndex = -1;
        const int value = getopt_long(argc, argv, "-:hm:", table.data(), &longIndex);
        if (value == -1) break;
        if (value == 1) throw UsageError("unexpected argument '" + printable(optarg) + "'");
        if (value == '?' || value == ':') {
            const char* argument = optind - 1 < argc && optind > 0 ? argv[optind - 1] : "";
            throw UsageError(refusal(table, argument, optopt, value == ':'));
        }
        const std::string name = optionName(table, value, longIndex);
        if (!given.insert(value).second) throw UsageError(name + ": given more than once");
        const std::string_view text = optarg != nullptr ? optarg : "";
        // An unset variable in a script ("--rh $R") must not pass for 0, as
        // an empty line does at the prompt.
        if (optarg != nullptr && value != kBatch && trimmed(text).empty())
            throw UsageError(name + ": the value is empty");
        if (value == kListMaterials || value == kListWires) {
            if (line.list) throw UsageError(listName + " cannot be used together with " + name);
            listName = name;
        } else if (value != kFormat && otherName.empty()) {
            otherName = name;
        }
        switch (value) {
        case kHelp: line.help = true; break;
        case kVersion: line.version = true; break;
        case kMaterial:
            if (auto problem = materialProblem(text, Naming::Option)) throw UsageError(*problem);
            line.inputs.material = std::string(text);
            break;
        case kFormat:
            line.format = formatByName(text);
            formatGiven = true;
            break;
        case kBatch:
            if (text.empty()) throw UsageError("--batch: the file name is empty (- reads standard input)");
            line.batchFile = std::string(text);
            break;
        case kWire:
            line.wire = seriesByName(text);
            if (!line.wire) throw UsageError("--wire: unknown series '" + printable(text) + "' (awg or r20)");
            break;
        case kListMaterials: line.list = ListRequest::Materials; break;
        case kListWires: {
            const auto series = seriesByName(text);
            if (!series) throw UsageError("--list-wires: unknown series '" + printable(text) + "' (awg or r20)");
            line.list = ListRequest::Wires;
            line.listSeries = *series;
            break;
        }
        case kDrop: {
            if (meterGiven) throw UsageError("--drop cannot be used together with --meter");
            dropGiven = true;
            const DropReading reading = readDrop(text);
            if (!reading.numbers.problem.empty()) throw UsageError(reading.numbers.problem);
            line.resistanceSource = VoltageDrop{reading.numbers.values.front(), reading.volts};
            if (reading.numbers.sweep) line.sweeps.push_back({std::nullopt, reading.numbers.values, name});
            break;
        }
        case kMeter: {
            if (dropGiven) throw UsageError("--meter cannot be used together with --drop");
            meterGiven = true;
            const MeterReading reading = readMeter(text);
            if (!reading.problem.empty()) throw UsageError(reading.problem);
            line.resistanceSource = reading.meter;
            break;
        }
        case kKeep:
            line.keep = keptColumns(text);
            break;
        default: {
            const auto input = static_cast<Input>(value - kFirstInput);
            SweepReading reading = readSweep(text, name);
            if (!reading.problem.empty()) throw UsageError(reading.problem);
            line.inputs[input] = reading.values.front();
            if (reading.sweep) line.sweeps.push_back({input, std::move(reading.values), name});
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
