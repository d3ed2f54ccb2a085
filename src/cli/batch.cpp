/*
 * Turns a CSV stream into computed output rows. The header is read once into a layout that says
 * what each field means; then a single loop reads a record, merges its cells over the command
 * line's options, calculates, and hands the outcome or the error text to the row output. Problems
 * travel as a thrown BatchError: one from the header ends the run before any row is read, one from
 * a row becomes that row's error output and the loop goes on. The header has to come first because
 * field positions, labels and kept cells all depend on it.
 */
#include "cli/batch.h"

#include <span>
#include <variant>
#include <vector>

#include "cli/calculating/outcome.h"
#include "cli/reading/case_selection.h"
#include "cli/reading/csv_reader.h"
#include "cli/reading/text_helpers.h"
#include "cli/reading/value_reading.h"
#include "cli/row_output.h"
#include "cli/writing/csv_output.h"
#include "cli/writing/json_output.h"

namespace shuntcalc::cli {

namespace {

// Has no members, so two of them compare equal; that is how readHeader notices a second material
// column.
struct MaterialColumn {
    bool operator==(const MaterialColumn&) const = default;
};
// A column that is no input, there only to be copied through (--keep).
struct KeptOnlyColumn {
    bool operator==(const KeptOnlyColumn&) const { return false; }  // two of them are two columns
};
using Column = std::variant<Input, MaterialColumn, KeptOnlyColumn>;

// What the header line settles for the rows: columns[i] describes field i of a record, which is
// why readRow insists on equal counts.
struct Header {
    std::vector<Column> columns;
    std::vector<std::size_t> kept;  // the field of each --keep name, in --keep's order
};

// What is wrong with one row, or with the file before any row.
struct BatchError {
    // Holds no source name: runBatch adds it for header errors, whose text already starts with the
    // line, while a row's line number goes to the output separately.
    std::string message;
};

// The material name comes last, so each input can end in a comma without one trailing the list.
std::string knownColumns() {
    std::string list;
    for (const InputName& entry : kInputNames) {
        list += std::string(entry.name);
        if (!entry.code.empty()) list += " (" + std::string(entry.code) + ")";
        list += ", ";
    }
    return list + std::string(kMaterialName);
}

// Header names are the long names or the codes, in any case, blanks around
// them ignored (a spreadsheet's byte-order mark before the first the reader
// has already dropped); so are the names to keep.
// Empty lines before it are skipped as they are between rows.
Header readHeader(CsvReader& reader, const std::vector<std::string>& keep) {
    CsvRecord header;
    bool emptyLines = false;
    for (;;) {
        const CsvRead status = reader.next(header);
        if (status == CsvRead::Fatal) throw BatchError{reader.fatalError()};
        if (status == CsvRead::End)
            throw BatchError{emptyLines ? "line 1: no header line (the file holds only empty lines)"
                                        : "line 1: no header line (the file is empty)"};
        if (!header.blank) break;
        emptyLines = true;
    }
    const std::string where = "line " + std::to_string(header.line) + ": ";
    if (!header.problem.empty()) throw BatchError{where + "the header's " + header.problem};

    std::vector<std::string> keptNames;
    for (const std::string& name : keep) keptNames.push_back(lowered(trimmed(name)));
    Header layout;
    // The field count, one past the last index, stands for "not found yet": with 3 header fields,
    // 0 to 2 are real positions and 3 means missing.
    layout.kept.assign(keep.size(), header.fields.size());
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string& field = header.fields[i];
        const std::string name = lowered(trimmed(field));
        bool isKept = false;
        for (std::size_t k = 0; k < keptNames.size(); ++k) {
            // The search runs on after a match, so a name listed twice in --keep gets the same
            // field in both places.
            if (name != keptNames[k]) continue;
            if (layout.kept[k] != header.fields.size())
                throw BatchError{where + "column '" + printable(field) + "' to keep is there a second time"};
            layout.kept[k] = i;
            isKept = true;
        }
        // Being kept does not stop an input or material column from being read; the kept-only kind
        // is the fallback for names that are neither.
        std::optional<Column> column;
        if (name == kMaterialName) column = MaterialColumn{};
        for (const InputName& entry : kInputNames)
            if (name == entry.name || (!entry.code.empty() && name == entry.code)) column = entry.input;
        if (!column && isKept) column = KeptOnlyColumn{};
        if (!column)
            throw BatchError{where + "unknown column '" + printable(field) + "'; the columns are " + knownColumns()};
        // The comparison is by meaning, not by spelling: an input's long name in one field and its
        // code in another give the same Input and are refused.
        for (const Column& earlier : layout.columns)
            if (earlier == *column) throw BatchError{where + "column '" + printable(field) + "' names a quantity a second time"};
        layout.columns.push_back(*column);
    }
    for (std::size_t k = 0; k < keep.size(); ++k) {
        if (layout.kept[k] == header.fields.size())
            throw BatchError{where + "no column '" + printable(keep[k]) + "' to keep (--keep)"};
    }
    return layout;
}

// What the messages of each column call it, made once for the file.
std::vector<std::string> columnLabels(const std::vector<Column>& columns) {
    std::vector<std::string> labels;
    for (const Column& column : columns) {
        labels.push_back(std::holds_alternative<Input>(column) ? label(std::get<Input>(column), Naming::Column)
                                                               : std::string(kMaterialName));  // or not read
    }
    return labels;
}

// Stops at the first problem, checking the record as a whole before its cells. With a header of 3
// columns, a record of two cells gives "the row has 2 fields, the header 3".
Inputs readRow(const CsvRecord& record, const std::vector<Column>& columns, const std::vector<std::string>& labels) {
    if (!record.problem.empty()) throw BatchError{record.problem};
    if (record.fields.size() != columns.size()) {
        const std::size_t n = record.fields.size();
        throw BatchError{"the row has " + std::to_string(n) + (n == 1 ? " field" : " fields") + ", the header " +
                         std::to_string(columns.size())};
    }
    Inputs row;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string_view cell = trimmed(record.fields[i]);
        if (cell.empty()) continue;  // the option's value, if there is one
        // Whatever a kept-only cell contains, it cannot fail the row.
        if (std::holds_alternative<KeptOnlyColumn>(columns[i])) continue;
        if (std::holds_alternative<MaterialColumn>(columns[i])) {
            if (auto problem = materialProblem(cell, Naming::Column)) throw BatchError{*problem};
            row.material = std::string(cell);
            continue;
        }
        const Input input = std::get<Input>(columns[i]);
        const ValueReading reading = readValue(cell, labels[i]);
        if (!reading.problem.empty()) throw BatchError{reading.problem};
        row[input] = reading.value;
    }
    return row;
}

// The order matters: conflicts are sought in the merged inputs before a resistance is filled in,
// the source's own needs are checked before it is used, and the general check for missing inputs
// comes last, when a sourced resistance already counts as given.
Outcome rowOutcome(const Inputs& row, const BatchSettings& settings) {
    const Inputs merged = overlay(settings.options, row);
    if (auto conflict = findConflict(merged, Naming::Column)) throw BatchError{*conflict};
    if (settings.resistanceSource) {
        if (auto missing = sourceMissing(merged, *settings.resistanceSource, Naming::Column)) throw BatchError{*missing};
    }
    try {
        const Inputs inputs = withSourcedResistance(merged, settings.resistanceSource);
        if (auto missing = findMissing(inputs, Naming::Column)) throw BatchError{*missing};
        return calculateOutcome(inputs, settings.wire);
    } catch (const CalculationError& error) {
        // Makes a failed calculation an ordinary row error. The BatchError thrown inside the try
        // is not a CalculationError and passes through unchanged.
        throw BatchError{error.what()};
    }
}

}  // namespace

BatchSummary runBatch(std::istream& in, std::ostream& out, const BatchSettings& settings,
                      std::function<void()>* beforeInputWaits) {
    BatchSummary summary;
    CsvReader reader(in);

    Header header;
    try {
        header = readHeader(reader, settings.keep);
    } catch (const BatchError& error) {
        summary.fatalError = settings.sourceName + ": " + error.message;
        return summary;
    }
    const std::vector<std::string> labels = columnLabels(header.columns);
    RowOutput output(out, settings, summary);
    // The input outlives the run; the rows' buffer does not.
    struct Unhook {
        // Declared after the output and so destroyed before it: on each way out, exceptions
        // included, the hook is emptied while the buffer it refers to still exists.
        std::function<void()>* hook;
        ~Unhook() {
            if (hook) *hook = nullptr;
        }
    } unhook{beforeInputWaits};
    if (beforeInputWaits) *beforeInputWaits = [&output] { output.flushReady(); };

    // The record, its fields and the kept cells are reused from row to row.
    CsvRecord record;
    std::vector<KeptCell> kept(settings.keep.size());
    for (std::size_t k = 0; k < kept.size(); ++k) kept[k].name = settings.keep[k];
    for (;;) {
        const CsvRead status = reader.next(record);
        if (status == CsvRead::End) break;
        if (status == CsvRead::Fatal) {
            // Leaves the loop instead of returning, so that the rows computed before the failure
            // are still flushed below.
            summary.fatalError = settings.sourceName + ": " + reader.fatalError();
            break;
        }
        // Empty lines are not counted as rows and produce no output.
        if (record.blank) continue;
        ++summary.rows;
        // A row short of fields still names itself by what it has.
        for (std::size_t k = 0; k < kept.size(); ++k) {
            const std::size_t field = header.kept[k];
            // The view points into the reused record, so it is set again for each row, and before
            // the calculation, because the error output needs the kept cells too.
            kept[k].value = field < record.fields.size() ? std::string_view(record.fields[field]) : std::string_view{};
        }
        try {
            // The arguments are evaluated first, so a row that throws while being read or
            // calculated has not reached outcome() and gets just its error.
            output.outcome(rowOutcome(readRow(record, header.columns, labels), settings), record.line, kept);
        } catch (const BatchError& error) {
            output.error(record.line, error.message, kept);
        }
        // A false result ends the run at once, without the final flush.
        if (!output.flushWhenFull()) return summary;
    }
    output.flush();
    return summary;
}

}  // namespace shuntcalc::cli
