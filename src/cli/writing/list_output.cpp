/*
 * Builds the list texts as rows of cells and turns them into text, CSV or JSON in one shared
 * function. Each list function fixes its columns, fills one row per entry of its source table and
 * hands both to table(), which alone knows the formats. The column list takes its names from
 * csvHeader, so it follows the batch's CSV, and explains each from the figure table or from a
 * small table here for columns that are no figure.
 */
#include "cli/writing/list_output.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "base/params.h"
#include "cli/reading/shortest_decimal.h"
#include "cli/writing/csv_output.h"
#include "cli/writing/json_output.h"
#include "compute/figure_table.h"

namespace shuntcalc::cli {

namespace {

// A cell of a list: its text for text and CSV, and what JSON writes.
struct Cell {
    std::string text;
    // Finished JSON, a text's quotes and escapes included, because listRowJson takes values that
    // are already JSON.
    std::string json;
};

Cell textCell(std::string_view text) { return {std::string(text), jsonText(text)}; }
// Both forms share the same digits; JSON gets them unquoted, as a number.
Cell numberCell(float value) { return {shortestDecimal(value), shortestDecimal(value)}; }
Cell flagCell(bool flag) { return {flag ? "yes" : "no", flag ? "true" : "false"}; }

struct Column {
    std::string_view key;      // the CSV header's name and the JSON key
    std::string_view heading;  // the text table's header, with the unit
};

// Counts the bytes that do not continue a UTF-8 sequence (10xxxxxx), so a two-byte letter such as
// C3 A9 counts once. Padding by size() would push later columns out of line.
std::size_t characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A row must have exactly one cell per column, in the columns' order, since cells and columns are
// matched by index alone. With no rows, CSV and text still give their header, while JSON gives an
// empty string.
std::string table(const std::vector<Column>& columns, const std::vector<std::vector<Cell>>& rows, ListFormat format) {
    std::string out;
    switch (format) {
    case ListFormat::Json:
        for (const auto& row : rows) {
            std::vector<std::pair<std::string_view, std::string>> members;
            for (std::size_t i = 0; i < columns.size(); ++i) members.emplace_back(columns[i].key, row[i].json);
            out += listRowJson(members);
            out += '\n';
        }
        break;
    case ListFormat::Csv: {
        std::vector<std::string> header;
        for (const Column& column : columns) header.emplace_back(column.key);
        out += csvRecord(header);
        for (const auto& row : rows) {
            std::vector<std::string> cells;
            for (const Cell& cell : row) cells.push_back(cell.text);
            out += csvRecord(cells);
        }
        break;
    }
    case ListFormat::Text: {
        // The tables' texts are the program's own, UTF-8 with no wide
        // characters: a character is a column.
        std::vector<std::size_t> widths;
        for (const Column& column : columns) widths.push_back(characters(column.heading));
        for (const auto& row : rows)
            for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], characters(row[i].text));
        auto line = [&](auto textOf) {
            std::string text;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const std::string cell(textOf(i));
                text += cell;
                // The width is the largest over the heading and all cells, so the subtraction
                // cannot go below zero. A 4-character cell in a column 6 wide gets 6 - 4 + 2 = 4
                // spaces. The last column is not padded, which keeps lines free of padding at
                // their end.
                if (i + 1 < columns.size()) text.append(widths[i] - characters(cell) + 2, ' ');
            }
            out += text + '\n';
        };
        line([&](std::size_t i) { return columns[i].heading; });
        for (const auto& row : rows) line([&](std::size_t i) { return std::string_view(row[i].text); });
        break;
    }
    }
    return out;
}

}  // namespace

std::string materialList(ListFormat format) {
    static const std::vector<Column> columns = {
        {"code", "code"},
        {"name", "name"},
        {"resistivity", "resistivity, ohm*mm2/m"},
        {"tempco", "tempco, %/C"},
        {"density", "density, g/cm3"},
        {"menu", "on the menu"},
    };
    std::vector<std::vector<Cell>> rows;
    for (const Material& row : kMaterials) {
        // The menu flag comes from looking the code up with findMaterial; a material it does not
        // find is still listed, with "no" or false.
        rows.push_back({textCell(row.code), textCell(row.name), numberCell(row.ro), numberCell(row.tc),
                        numberCell(row.density), flagCell(findMaterial(row.code) != nullptr)});
    }
    return table(columns, rows, format);
}

namespace {

// What the columns that are no figure hold; the figures' own come from
// their rows.
struct OtherColumn {
    std::string_view column;  // in the CSV header
    std::string_view json;    // the JSON member
    std::string_view meaning;
};
// Matched by exact name against the CSV header. A new header column that is not a figure needs an
// entry here, or columnList leaves it out.
constexpr OtherColumn kOtherColumns[] = {
    {"line", "line", "the line of the batch file the row comes from (--batch)"},
    {"case", "case", "the calculation: diameter_given, width_given, round_wire_design or strip_design"},
    {"material", "material", "the material's code, or ro for a resistivity of one's own"},
    {"standard_wire_series", "standard_wire.series", "the standard wire's series, awg or r20 (--wire)"},
    {"standard_wire_name", "standard_wire.name", "the standard wire's name (--wire)"},
    {"error", "error", "why the row cannot be computed (--batch; the other cells are then empty)"},
};
constexpr std::string_view kWirePrefix = "standard_wire_";

}  // namespace

std::string columnList(ListFormat format) {
    static const std::vector<Column> columns = {
        {"column", "column"}, {"json", "json"}, {"unit", "unit"}, {"meaning", "meaning"}};
    std::vector<std::vector<Cell>> rows;
    // JSON alone begins every object with its version.
    rows.push_back({textCell(""), textCell("schema"), textCell(""),
                    textCell("the version of the keys and units: " + std::to_string(kJsonSchema))});
    // In the order of a batch's CSV with a standard wire, which has them all.
    for (const std::string& name : csvHeader({true, true}, {})) {
        std::string json = name;
        std::string meaning;
        std::string_view unit;
        const OtherColumn* other = nullptr;
        for (const OtherColumn& candidate : kOtherColumns)
            if (candidate.column == name) other = &candidate;
        // This table goes before the prefix test: standard_wire_series and standard_wire_name also
        // begin with the wire prefix but are no figures. Their unit stays empty.
        if (other != nullptr) {
            json = std::string(other->json);
            meaning = std::string(other->meaning);
        } else {
            // A wire's column is described by the plain figure's row: standard_wire_x is looked up
            // as x and becomes the JSON member standard_wire.x. A figure without the prefix keeps
            // its CSV name in JSON.
            const bool wire = name.starts_with(kWirePrefix);
            const std::string key = wire ? name.substr(kWirePrefix.size()) : name;
            const FigureRow* row = findFigureRow(key);
            if (row == nullptr) continue;  // every name of the header is one of the two
            unit = row->unit;
            meaning = std::string(row->english);
            // The notes are appended in a fixed order, so one figure can carry several of them.
            if (row->group == FigureGroup::Hidden) meaning += " (JSON and CSV only)";
            if (row->needsDensity) meaning += ", with a density";
            if (wire) {
                json = "standard_wire." + key;
                meaning += ", of the standard wire (--wire)";
            }
        }
        rows.push_back({textCell(name), textCell(json), textCell(unit), textCell(meaning)});
    }
    return table(columns, rows, format);
}

std::string wireList(WireSeries series, ListFormat format) {
    static const std::vector<Column> columns = {{"name", "name"}, {"diameter", "diameter, mm"}};
    std::vector<std::vector<Cell>> rows;
    // The rows keep the order in which wireSeries gives the wires.
    for (const StandardWire& wire : wireSeries(series)) rows.push_back({textCell(wire.name), numberCell(wire.diameter)});
    return table(columns, rows, format);
}

}  // namespace shuntcalc::cli
