#include "cli/csv_output.h"

#include <array>
#include <span>

#include "cli/shortest_decimal.h"

namespace shuntcalc::cli {

namespace {

constexpr std::array<std::string_view, 12> kFigureKeys = {
    "resistance", "current", "overheating", "diameter", "thickness", "width",
    "length", "cross_section", "surface", "resistivity", "tempco", "temperature_error"};
constexpr std::array<std::string_view, 6> kWireFigureKeys = {
    "diameter", "length", "cross_section", "surface", "overheating", "temperature_error"};

void addFigureCells(std::vector<std::string>& cells, const Sizing* sizing, std::span<const std::string_view> keys) {
    for (std::string_view key : keys) {
        const Figure* figure = sizing != nullptr ? findFigure(*sizing, key) : nullptr;
        cells.push_back(figure != nullptr ? shortestDecimal(figure->value) : std::string{});
    }
}

bool needsQuotes(std::string_view cell) { return cell.find_first_of(",\"\r\n") != std::string_view::npos; }

}  // namespace

std::vector<std::string> csvHeader(CsvColumns columns) {
    std::vector<std::string> header;
    if (columns.batch) header.emplace_back("line");
    header.emplace_back("case");
    header.emplace_back("material");
    for (std::string_view key : kFigureKeys) header.emplace_back(key);
    if (columns.standardWire) {
        header.emplace_back("standard_wire_series");
        header.emplace_back("standard_wire_name");
        for (std::string_view key : kWireFigureKeys) header.push_back("standard_wire_" + std::string(key));
    }
    if (columns.batch) header.emplace_back("error");
    return header;
}

std::vector<std::string> csvCells(const Outcome& outcome, long line, CsvColumns columns) {
    std::vector<std::string> cells;
    if (columns.batch) cells.push_back(std::to_string(line));
    cells.emplace_back(caseName(outcome.designed.sizingCase));
    cells.push_back(outcome.designed.material);
    addFigureCells(cells, &outcome.designed, kFigureKeys);
    if (columns.standardWire) {
        const auto& wire = outcome.standardWire;
        cells.push_back(wire ? std::string(seriesName(wire->series)) : std::string{});
        cells.push_back(wire ? wire->wire.name : std::string{});
        addFigureCells(cells, wire ? &wire->sizing : nullptr, kWireFigureKeys);
    }
    if (columns.batch) cells.emplace_back();
    return cells;
}

std::vector<std::string> csvErrorCells(long line, std::string_view message, CsvColumns columns) {
    std::vector<std::string> cells(csvHeader(columns).size());
    cells.front() = std::to_string(line);
    cells.back() = std::string(message);
    return cells;
}

std::string csvRecord(const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += ',';
        const std::string& cell = cells[i];
        if (!needsQuotes(cell)) {
            out += cell;
            continue;
        }
        out += '"';
        for (char c : cell) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    out += '\n';
    return out;
}

}  // namespace shuntcalc::cli
