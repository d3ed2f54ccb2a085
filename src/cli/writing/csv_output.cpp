#include "cli/writing/csv_output.h"

#include <array>
#include <charconv>
#include <span>

#include "cli/reading/shortest_decimal.h"
#include "cli/reading/text_helpers.h"
#include "cli/writing/output_columns.h"

namespace shuntcalc::cli {

namespace {

bool needsQuotes(std::string_view cell) { return cell.find_first_of(",\"\r\n") != std::string_view::npos; }

// The cell in double quotes, its own doubled, after `lead`.
void appendQuoted(std::string& out, std::string_view lead, std::string_view cell) {
    out += '"';
    out += lead;
    for (char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void appendCell(std::string& out, std::string_view cell) {
    if (needsQuotes(cell)) appendQuoted(out, {}, cell);
    else out += cell;
}

// A plain decimal number: a sign, digits with a point among or before them,
// and an exponent.
bool readsAsNumber(std::string_view cell) {
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < cell.size() && cell[at] >= '0' && cell[at] <= '9') ++at;
        return at > from;
    };
    const auto sign = [&] {
        if (at < cell.size() && (cell[at] == '+' || cell[at] == '-')) ++at;
    };
    sign();
    bool mantissa = digits();
    if (at < cell.size() && cell[at] == '.') {
        ++at;
        mantissa = digits() || mantissa;
    }
    if (!mantissa) return false;
    if (at < cell.size() && (cell[at] == 'e' || cell[at] == 'E')) {
        ++at;
        sign();
        if (!digits()) return false;
    }
    return at == cell.size();
}

// What OWASP's page on CSV injection lists as the first characters of a
// formula to a spreadsheet.
bool startsFormula(std::string_view cell) {
    return !cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos &&
           !readsAsNumber(cell);
}

void appendTextCell(std::string& out, std::string_view cell, CsvText text) {
    const bool guarded = text.formulaGuard && startsFormula(cell);
    std::string shown;
    if (text.forTerminal) {
        shown = escaped(cell);
        cell = shown;
    }
    if (guarded) appendQuoted(out, "'", cell);
    else appendCell(out, cell);
}

// The cells of an outcome's row, in order, to a sink with text(cell) for a
// cell as it is and number(value) for a stored value, so that the list of
// cells and the record written in place are one definition.
template <class Sink>
void emitFigureCells(Sink& sink, const Sizing* sizing, std::span<const FigureId> ids) {
    for (FigureId id : ids) {
        const Figure* figure = sizing != nullptr ? sizing->figures.find(id) : nullptr;
        if (figure != nullptr) sink.number(figure->value);
        else sink.text({});
    }
}

template <class Sink>
void emitCells(Sink& sink, const Outcome& outcome, long line, CsvColumns columns, std::span<const KeptCell> kept = {}) {
    if (columns.batch) sink.line(line);
    for (const KeptCell& cell : kept) sink.input(cell.value);
    sink.text(caseName(outcome.designed.sizingCase));
    sink.text(outcome.designed.material);
    const FigureColumns& figures = figureColumns();
    emitFigureCells(sink, &outcome.designed, figures.main);
    const auto& wire = outcome.standardWire;
    const Sizing* wireSizing = wire ? &wire->sizing : nullptr;
    if (columns.standardWire) {
        sink.text(wire ? seriesName(wire->series) : std::string_view{});
        sink.text(wire ? std::string_view(wire->wire.name) : std::string_view{});
        emitFigureCells(sink, wireSizing, figures.wireMain);
    }
    emitFigureCells(sink, &outcome.designed, figures.designer);
    if (columns.standardWire) emitFigureCells(sink, wireSizing, figures.wireDesigner);
    if (columns.batch) sink.text({});
}

struct CellList {
    std::vector<std::string> cells;
    void line(long value) { cells.push_back(std::to_string(value)); }
    void text(std::string_view cell) { cells.emplace_back(cell); }
    void input(std::string_view cell) { cells.emplace_back(cell); }
    void number(float value) { cells.push_back(shortestDecimal(value)); }
};

struct RecordWriter {
    std::string& out;
    CsvText rules;
    bool first = true;
    void separate() {
        if (!first) out += ',';
        first = false;
    }
    void line(long value) {
        separate();
        char text[24];
        out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
    }
    // One of the program's own texts.
    void text(std::string_view cell) {
        separate();
        appendCell(out, cell);
    }
    // A text from the input.
    void input(std::string_view cell) {
        separate();
        appendTextCell(out, cell, rules);
    }
    // A message, which quotes the input escaped already.
    void message(std::string_view cell) {
        separate();
        appendTextCell(out, cell, {false, rules.formulaGuard});
    }
    // A shortest decimal has digits, a point, signs and an e: never quoted.
    void number(float value) {
        separate();
        appendShortestDecimal(out, value);
    }
};

std::size_t columnCount(CsvColumns columns) {
    const FigureColumns& figures = figureColumns();
    return figures.main.size() + figures.designer.size() + 2 + (columns.batch ? 2 : 0) +
           (columns.standardWire ? 2 + figures.wireMain.size() + figures.wireDesigner.size() : 0);
}

std::string_view keyOf(FigureId id) { return figureRow(id).key; }

}  // namespace

std::vector<std::string> csvHeader(CsvColumns columns, std::span<const std::string> keptNames) {
    std::vector<std::string> header;
    if (columns.batch) header.emplace_back("line");
    header.insert(header.end(), keptNames.begin(), keptNames.end());
    header.emplace_back("case");
    header.emplace_back("material");
    const FigureColumns& figures = figureColumns();
    for (FigureId id : figures.main) header.emplace_back(keyOf(id));
    if (columns.standardWire) {
        header.emplace_back("standard_wire_series");
        header.emplace_back("standard_wire_name");
        for (FigureId id : figures.wireMain) header.push_back("standard_wire_" + std::string(keyOf(id)));
    }
    for (FigureId id : figures.designer) header.emplace_back(keyOf(id));
    if (columns.standardWire) {
        for (FigureId id : figures.wireDesigner) header.push_back("standard_wire_" + std::string(keyOf(id)));
    }
    if (columns.batch) header.emplace_back("error");
    return header;
}

std::vector<std::string> csvCells(const Outcome& outcome, long line, CsvColumns columns) {
    CellList list;
    emitCells(list, outcome, line, columns);
    return std::move(list.cells);
}

std::vector<std::string> csvErrorCells(long line, std::string_view message, CsvColumns columns) {
    std::vector<std::string> cells(columnCount(columns));
    cells.front() = std::to_string(line);
    cells.back() = std::string(message);
    return cells;
}

std::string csvRecord(const std::vector<std::string>& cells, CsvText text) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += ',';
        appendTextCell(out, cells[i], text);
    }
    out += '\n';
    return out;
}

void appendCsvRecord(std::string& out, const Outcome& outcome, long line, CsvColumns columns,
                     std::span<const KeptCell> kept, CsvText text) {
    RecordWriter writer{out, text};
    emitCells(writer, outcome, line, columns, kept);
    out += '\n';
}

void appendCsvErrorRecord(std::string& out, long line, std::string_view message, CsvColumns columns,
                          std::span<const KeptCell> kept, CsvText text) {
    RecordWriter writer{out, text};
    writer.line(line);
    for (const KeptCell& cell : kept) writer.input(cell.value);
    for (std::size_t i = 2; i < columnCount(columns); ++i) writer.text({});
    writer.message(message);
    out += '\n';
}

}  // namespace shuntcalc::cli
