#include "cli/batch.h"

#include <variant>
#include <vector>

#include "cli/case_selection.h"
#include "cli/csv_output.h"
#include "cli/csv_reader.h"
#include "cli/json_output.h"
#include "cli/outcome.h"
#include "cli/value_reading.h"

namespace shuntcalc::cli {

namespace {

struct MaterialColumn {
    bool operator==(const MaterialColumn&) const = default;
};
using Column = std::variant<Input, MaterialColumn>;

// What is wrong with one row, or with the file before any row.
struct BatchError {
    std::string message;
};

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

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
// has already dropped).
std::vector<Column> readHeader(CsvReader& reader) {
    CsvRecord header;
    switch (reader.next(header)) {
    case CsvRead::Fatal: throw BatchError{reader.fatalError()};
    case CsvRead::End: throw BatchError{"line 1: no header line (the file is empty)"};
    case CsvRead::Record: break;
    }
    const std::string where = "line " + std::to_string(header.line) + ": ";
    if (!header.problem.empty()) throw BatchError{where + "the header's " + header.problem};

    std::vector<Column> columns;
    for (const std::string& field : header.fields) {
        const std::string name = lowered(trimmed(field));
        std::optional<Column> column;
        if (name == kMaterialName) column = MaterialColumn{};
        for (const InputName& entry : kInputNames)
            if (name == entry.name || (!entry.code.empty() && name == entry.code)) column = entry.input;
        if (!column)
            throw BatchError{where + "unknown column '" + printable(field) + "'; the columns are " + knownColumns()};
        for (const Column& earlier : columns)
            if (earlier == *column) throw BatchError{where + "column '" + printable(field) + "' names a quantity a second time"};
        columns.push_back(*column);
    }
    return columns;
}

// What the messages of each column call it, made once for the file.
std::vector<std::string> columnLabels(const std::vector<Column>& columns) {
    std::vector<std::string> labels;
    for (const Column& column : columns) {
        labels.push_back(std::holds_alternative<Input>(column) ? label(std::get<Input>(column), Naming::Column)
                                                               : std::string(kMaterialName));
    }
    return labels;
}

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

Outcome rowOutcome(const Inputs& row, const BatchSettings& settings) {
    const Inputs inputs = overlay(settings.options, row);
    if (auto conflict = findConflict(inputs, Naming::Column)) throw BatchError{*conflict};
    if (auto missing = findMissing(inputs, Naming::Column)) throw BatchError{*missing};
    try {
        return calculateOutcome(inputs, settings.wire);
    } catch (const CalculationError& error) {
        throw BatchError{error.what()};
    }
}

}  // namespace

BatchSummary runBatch(std::istream& in, std::ostream& out, const BatchSettings& settings) {
    BatchSummary summary;
    CsvReader reader(in);
    const CsvColumns csvColumns{settings.wire.has_value(), true};
    const bool csv = settings.format == BatchFormat::Csv;

    std::vector<Column> columns;
    try {
        columns = readHeader(reader);
    } catch (const BatchError& error) {
        summary.fatalError = settings.sourceName + ": " + error.message;
        return summary;
    }
    const std::vector<std::string> labels = columnLabels(columns);

    // The rows gather in one buffer that goes out in large writes; the
    // buffer, the record and its fields are reused from row to row. The
    // first write that fails ends the run: an endless input to a full disk
    // must not be read and computed on for ever.
    constexpr std::size_t kWriteSize = 64 * 1024;
    std::string buffer;
    buffer.reserve(kWriteSize + 4096);
    auto flush = [&] {
        out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        buffer.clear();
        if (!out) summary.outputFailed = true;
        return !summary.outputFailed;
    };
    if (csv) buffer += csvRecord(csvHeader(csvColumns));

    CsvRecord record;
    for (;;) {
        const CsvRead status = reader.next(record);
        if (status == CsvRead::End) break;
        if (status == CsvRead::Fatal) {
            summary.fatalError = settings.sourceName + ": " + reader.fatalError();
            break;
        }
        if (record.blank) continue;
        ++summary.rows;
        try {
            const Outcome outcome = rowOutcome(readRow(record, columns, labels), settings);
            if (csv) {
                appendCsvRecord(buffer, outcome, record.line, csvColumns);
            } else {
                buffer += outcomeJson(outcome, record.line, JsonLayout::OneLine);
                buffer += '\n';
            }
        } catch (const BatchError& error) {
            ++summary.failedRows;
            if (csv) {
                appendCsvErrorRecord(buffer, record.line, error.message, csvColumns);
            } else {
                buffer += errorJson(record.line, error.message);
                buffer += '\n';
            }
        }
        if (buffer.size() >= kWriteSize && !flush()) return summary;
    }
    flush();
    return summary;
}

}  // namespace shuntcalc::cli
