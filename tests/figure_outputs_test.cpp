// Every row of the figure table reaches every output it is marked for: the
// JSON object and the CSV row of a calculation that has the figure, the
// standard wire's members and columns where the row gives it a place, the
// text output's screen rows or designer rows where the row has a label,
// and the list of columns. A row added without its outputs fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/calculating/calculation.h"
#include "cli/calculating/outcome.h"
#include "cli/reading/shortest_decimal.h"
#include "cli/writing/csv_output.h"
#include "cli/writing/json_output.h"
#include "cli/writing/list_output.h"
#include "cli/writing/text_output.h"
#include "compute/figure_table.h"

namespace shuntcalc::cli {
namespace {

// Copper, which has a density, 0.01 ohm at 10 A: a round wire designed for
// 50 degrees (with the AWG wire at or above it) and a strip 0.5 mm thick.
Inputs design(float thickness) {
    Inputs in;
    in[Input::Resistance] = 0.01f;
    in[Input::Current] = 10.0f;
    in[Input::Overheating] = 50.0f;
    in[Input::Thickness] = thickness;
    in.material = "cu";
    return in;
}

struct Shape {
    const char* name;
    Outcome outcome;
};

std::vector<Shape> shapes() {
    return {{"round wire", calculateOutcome(design(0.0f), WireSeries::Awg)},
            {"strip", calculateOutcome(design(0.5f), std::nullopt)}};
}

// The text line that holds the label, or none.
std::string lineWith(const std::string& text, std::string_view label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return {};
    const std::size_t start = text.rfind('\n', at) + 1;
    return text.substr(start, text.find('\n', at) - start);
}

TEST(FigureOutputs, EveryRowReachesTheOutputsItIsMarkedFor) {
    const CsvColumns csvColumns{true, true};
    const std::vector<std::string> header = csvHeader(csvColumns);
    const std::string columns = columnList(ListFormat::Text);
    for (const FigureRow& row : kFigureTable) {
        SCOPED_TRACE(std::string(row.key));
        EXPECT_FALSE(row.key.empty());
        EXPECT_FALSE(row.unit.empty());
        EXPECT_FALSE(row.english.empty());
        EXPECT_FALSE(row.faultName.empty());
        EXPECT_TRUE(row.field != nullptr || row.formula != nullptr) << "neither held nor formed";
        // On the screen or among the designer's rows, a figure needs its Russian words.
        EXPECT_EQ(row.label.empty(), row.group == FigureGroup::Hidden);
        if (row.group == FigureGroup::Designer) {
            EXPECT_FALSE(row.russianUnit.empty());
        }

        bool somewhere = false;
        for (const Shape& shape : shapes()) {
            SCOPED_TRACE(shape.name);
            const Figure* figure = shape.outcome.designed.figures.find(row.id);
            if (figure == nullptr) continue;
            somewhere = true;
            const std::string shown = shownText(figure->shown);

            const auto json = nlohmann::json::parse(outcomeJson(shape.outcome, 1, JsonLayout::OneLine));
            ASSERT_TRUE(json.contains(std::string(row.key)));
            EXPECT_EQ(json[std::string(row.key)]["unit"], std::string(row.unit));
            EXPECT_EQ(json[std::string(row.key)]["shown"], shown);

            const std::vector<std::string> cells = csvCells(shape.outcome, 1, csvColumns);
            const auto column = std::find(header.begin(), header.end(), std::string(row.key));
            ASSERT_NE(column, header.end());
            EXPECT_EQ(cells[static_cast<std::size_t>(column - header.begin())], shortestDecimal(figure->value));

            const std::string text = outcomeText(shape.outcome, "UTF-8");
            if (row.group != FigureGroup::Hidden) {
                const std::string line = lineWith(text, row.label);
                ASSERT_FALSE(line.empty()) << "no text line with the label";
                EXPECT_NE(line.find(std::string(row.label) + " " + shown), std::string::npos)
                    << "the number after the label: " << line;
                if (row.group == FigureGroup::Designer) {
                    EXPECT_NE(line.find(row.russianUnit), std::string::npos) << line;
                }
            }

            if (const auto& wire = shape.outcome.standardWire) {
                const bool placed = row.wirePlace > 0;
                EXPECT_EQ(json["standard_wire"].contains(std::string(row.key)), placed);
                const std::string wireColumn = "standard_wire_" + std::string(row.key);
                EXPECT_EQ(std::count(header.begin(), header.end(), wireColumn), placed ? 1 : 0);
                if (placed) {
                    EXPECT_NE(wire->sizing.figures.find(row.id), nullptr);
                }
            }
        }
        EXPECT_TRUE(somewhere) << "no calculation gives the figure";
        EXPECT_NE(columns.find(std::string(row.key) + " "), std::string::npos) << "not in the list of columns";
        EXPECT_NE(columns.find(row.english), std::string::npos) << "its meaning is not in the list of columns";
    }
}

// The list names every column a batch's CSV can have, in its order, and
// JSON's path for each; in every format the same rows.
TEST(FigureOutputs, TheColumnListFollowsTheCsvHeader) {
    const std::vector<std::string> header = csvHeader({true, true});
    const std::string csv = columnList(ListFormat::Csv);
    std::size_t at = 0;
    for (const std::string& name : header) {
        at = csv.find("\n" + name + ",", at);
        ASSERT_NE(at, std::string::npos) << name << " missing or out of order";
    }
    EXPECT_NE(csv.find("\nstandard_wire_diameter,standard_wire.diameter,mm,"), std::string::npos);
    std::size_t objects = 0;
    const std::string json = columnList(ListFormat::Json);
    for (std::size_t line = 0; line < json.size(); line = json.find('\n', line) + 1) {
        const auto object = nlohmann::json::parse(json.substr(line, json.find('\n', line) - line));
        EXPECT_TRUE(object.contains("column") && object.contains("json") && object.contains("unit"));
        ++objects;
    }
    EXPECT_EQ(objects, header.size() + 1);  // and the schema, which CSV has not
}

}  // namespace
}  // namespace shuntcalc::cli
