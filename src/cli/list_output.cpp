#include "cli/list_output.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "base/params.h"
#include "cli/csv_output.h"
#include "cli/json_output.h"
#include "cli/shortest_decimal.h"

namespace shuntcalc::cli {

namespace {

// A cell of a list: its text for text and CSV, and what JSON writes.
struct Cell {
    std::string text;
    std::string json;
};

Cell textCell(std::string_view text) { return {std::string(text), jsonText(text)}; }
Cell numberCell(float value) { return {shortestDecimal(value), shortestDecimal(value)}; }
Cell flagCell(bool flag) { return {flag ? "yes" : "no", flag ? "true" : "false"}; }

struct Column {
    std::string_view key;      // the CSV header's name and the JSON key
    std::string_view heading;  // the text table's header, with the unit
};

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
        // Every text of the tables is ASCII: a byte is a column.
        std::vector<std::size_t> widths;
        for (const Column& column : columns) widths.push_back(column.heading.size());
        for (const auto& row : rows)
            for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].text.size());
        auto line = [&](auto textOf) {
            std::string text;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const std::string cell(textOf(i));
                text += cell;
                if (i + 1 < columns.size()) text.append(widths[i] - cell.size() + 2, ' ');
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
        rows.push_back({textCell(row.code), textCell(row.name), numberCell(row.ro), numberCell(row.tc),
                        numberCell(row.density), flagCell(findMaterial(row.code) != nullptr)});
    }
    return table(columns, rows, format);
}

std::string wireList(WireSeries series, ListFormat format) {
    static const std::vector<Column> columns = {{"name", "name"}, {"diameter", "diameter, mm"}};
    std::vector<std::vector<Cell>> rows;
    for (const StandardWire& wire : wireSeries(series)) rows.push_back({textCell(wire.name), numberCell(wire.diameter)});
    return table(columns, rows, format);
}

}  // namespace shuntcalc::cli
