// The three output formats: JSON that a JSON reader reads back to the very
// singles, CSV quoted by RFC 4180 under the JSON keys, and the text block
// that is the results screen's own rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/reading/shortest_decimal.h"
#include "cli/writing/csv_output.h"
#include "cli/writing/json_output.h"
#include "cli/writing/list_output.h"
#include "cli/writing/text_output.h"
#include "console/screen/screen.h"
#include "screens/results.h"
#include "screens/session.h"
#include "support/fake_terminal.h"

namespace shuntcalc::cli {
namespace {

Inputs copperWire() {
    Inputs in;
    in[Input::Resistance] = 0.001f;
    in[Input::Current] = 10.0f;
    in[Input::Overheating] = 50.0f;
    in.material = "cu";
    return in;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(CliOutput, ShortestDecimalReadsBackToTheSameSingle) {
    struct Row {
        float value;
        const char* text;
    };
    for (const Row& row : {Row{0.001f, "0.001"}, Row{35.6930809f, "35.69308"}, Row{10.0f, "10"}, Row{-0.0f, "-0"},
                           Row{1e-5f, "1e-05"}, Row{0.1f, "0.1"}, Row{16777216.0f, "16777216"},
                           Row{std::numeric_limits<float>::max(), "3.4028235e+38"},
                           Row{std::numeric_limits<float>::denorm_min(), "1e-45"}}) {
        EXPECT_EQ(shortestDecimal(row.value), row.text);
        EXPECT_TRUE(sameBits(std::strtof(shortestDecimal(row.value).c_str(), nullptr), row.value)) << row.text;
    }
}

TEST(CliOutput, JsonReadsBackToTheStoredSinglesAndTheScreenFigures) {
    const Outcome outcome = calculateOutcome(copperWire(), WireSeries::Awg);
    for (JsonLayout layout : {JsonLayout::Indented, JsonLayout::OneLine}) {
        const std::string text = outcomeJson(outcome, std::nullopt, layout);
        EXPECT_EQ(text.find('\n') == std::string::npos, layout == JsonLayout::OneLine);
        const nlohmann::json json = nlohmann::json::parse(text);
        // The schema's version comes first.
        EXPECT_EQ(text.substr(0, text.find(',')), layout == JsonLayout::OneLine ? "{\"schema\": 1" : "{\n  \"schema\": 1");
        EXPECT_EQ(json["schema"], kJsonSchema);
        EXPECT_EQ(json["power"]["shown"], ".1");
        EXPECT_EQ(json["power"]["unit"], "W");
        EXPECT_EQ(json["voltage_drop"]["shown"], "10");
        EXPECT_EQ(json["voltage_drop"]["unit"], "mV");
        EXPECT_EQ(json["current_density"]["unit"], "A/mm²");
        EXPECT_EQ(json["mass"]["unit"], "g");
        EXPECT_EQ(json["case"], "round_wire_design");
        EXPECT_EQ(json["material"], "cu");
        EXPECT_FALSE(json.contains("line"));
        EXPECT_FALSE(json.contains("thickness"));
        EXPECT_FALSE(json.contains("width"));
        EXPECT_EQ(json["diameter"]["shown"], ".892");
        EXPECT_EQ(json["length"]["shown"], "35.7");
        EXPECT_EQ(json["cross_section"]["unit"], "mm²");
        for (const Figure& figure : outcome.designed.figures) {
            const auto& member = json.at(std::string(figure.key));
            EXPECT_TRUE(sameBits(static_cast<float>(member.at("value").get<double>()), figure.value)) << figure.key;
            EXPECT_EQ(member.at("shown"), shownText(figure.shown));
            EXPECT_EQ(member.at("unit"), std::string(figure.unit));
        }
        const auto& wire = json.at("standard_wire");
        EXPECT_EQ(wire["series"], "awg");
        EXPECT_EQ(wire["name"], "AWG 19");
        EXPECT_EQ(wire["diameter"]["shown"], ".912");
        for (const char* key : {"length", "cross_section", "surface", "overheating", "temperature_error", "power",
                                "voltage_drop", "current_density", "mass"})
            EXPECT_TRUE(wire.contains(key)) << key;
        EXPECT_FALSE(wire.contains("schema"));  // only the object written is versioned
        // The wire one can buy is thicker: the same power, a lower density of current.
        EXPECT_EQ(wire["power"]["value"], json["power"]["value"]);
        EXPECT_LT(wire["current_density"]["value"].get<double>(), json["current_density"]["value"].get<double>());
    }
}

TEST(CliOutput, JsonWithoutADensityHasNoMass) {
    Inputs own = copperWire();
    own.material.reset();
    own[Input::Resistivity] = 0.0175f;
    const nlohmann::json json = nlohmann::json::parse(outcomeJson(calculateOutcome(own, std::nullopt), std::nullopt, JsonLayout::OneLine));
    EXPECT_FALSE(json.contains("mass"));
    EXPECT_TRUE(json.contains("current_density"));
    own[Input::Density] = 8.96f;
    const nlohmann::json dense = nlohmann::json::parse(outcomeJson(calculateOutcome(own, std::nullopt), std::nullopt, JsonLayout::OneLine));
    const nlohmann::json copper = nlohmann::json::parse(outcomeJson(calculateOutcome(copperWire(), std::nullopt), std::nullopt, JsonLayout::OneLine));
    EXPECT_EQ(dense["mass"], copper["mass"]);
}

TEST(CliOutput, JsonEscapesWhatAnErrorQuotes) {
    const std::string text = errorJson(7, "current: 'a\"b\\c\x01' is not a number \xff");
    const nlohmann::json json = nlohmann::json::parse(text);
    EXPECT_EQ(json["line"], 7);
    EXPECT_TRUE(text.starts_with("{\"schema\": 1, ")) << text;
    EXPECT_EQ(json["error"], "current: 'a\"b\\c\x01' is not a number \xEF\xBF\xBD");  // a bad byte becomes U+FFFD
}

TEST(CliOutput, JsonEscapesControlAndInvisibleFormatCharactersAndReadsBackTheSame) {
    struct Row {
        const char* name;
        std::string text;
        std::string json;
    };
    const std::vector<Row> rows = {
        {"C0, by the library", "\x1b[2J", R"("\u001b[2J")"},
        {"DEL", "a\x7f", R"("a\u007f")"},
        {"C1 in UTF-8", "\xc2\x9b" "2J\xc2\x80\xc2\x9f", R"("\u009b2J\u0080\u009f")"},
        {"right-to-left override", "invoice\u202eslx.csv", R"("invoice\u202eslx.csv")"},
        {"BOM, word joiner, soft hyphen", "\ufeff\u2060\u00ad", R"("\ufeff\u2060\u00ad")"},
        {"a tag character, as a surrogate pair", "\U000E0041", R"("\udb40\udc41")"},
        {"letters and a no-break space stay", "Медь\u00a0\u00e9\u2010", "\"Медь\u00a0\u00e9\u2010\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(jsonText(row.text), row.json);
        EXPECT_EQ(nlohmann::json::parse(jsonText(row.text)).get<std::string>(), row.text);
    }
    // Kept cells and errors are strings like any other.
    const KeptCell kept[] = {{"note", "\xc2\x9b" "2J\u202e"}};
    const std::string error = errorJson(3, "bad", kept);
    EXPECT_NE(error.find(R"("note": "\u009b2J\u202e")"), std::string::npos) << error;
    const std::string outcome = outcomeJson(calculateOutcome(copperWire(), std::nullopt), 3, JsonLayout::OneLine, kept);
    EXPECT_NE(outcome.find(R"("note": "\u009b2J\u202e")"), std::string::npos) << outcome;
}

TEST(CliOutput, CsvTextCellsEscapedForATerminalAndGuardedAgainstFormulas) {
    const CsvText file{false, false};
    const CsvText terminal{true, false};
    const CsvText guarded{false, true};
    const CsvText both{true, true};
    struct Row {
        const char* name;
        std::string cell;
        CsvText text;
        std::string written;
    };
    const std::vector<Row> rows = {
        {"plain text under both rules", "copper 1", both, "copper 1"},
        {"a title sequence into a file", "\x1b]0;T\x07\x1b[2J", file, "\x1b]0;T\x07\x1b[2J"},
        {"a title sequence onto a terminal", "\x1b]0;T\x07\x1b[2J", terminal, "\\033]0;T\\007\\033[2J"},
        {"C1 in UTF-8 onto a terminal", "a\xc2\x9b" "2J", terminal, "a\\302\\2332J"},
        {"a bidi override onto a terminal", "x\u202ey", terminal, "x\\342\\200\\256y"},
        {"a bidi override into a file", "x\u202ey", file, "x\u202ey"},
        {"CR LF onto a terminal need no quotes", "a\r\nb", terminal, "a\\r\\nb"},
        {"CR LF into a file are quoted", "a\r\nb", file, "\"a\r\nb\""},
        {"a backslash onto a terminal", "a\\b", terminal, "a\\\\b"},
        {"a comma and a quote still quoted", "a,\"\x1b", terminal, "\"a,\"\"\\033\""},
        {"a formula unguarded", "=1+2", terminal, "=1+2"},
        {"=", "=1+2", guarded, "\"'=1+2\""},
        {"+", "+cmd|' /C calc'!A0", guarded, "\"'+cmd|' /C calc'!A0\""},
        {"- before a formula", "-2+3", guarded, "\"'-2+3\""},
        {"@", "@SUM(A1)", guarded, "\"'@SUM(A1)\""},
        {"tab", "\tx", guarded, "\"'\tx\""},
        {"CR", "\rx", guarded, "\"'\rx\""},
        {"quotes inside a guarded cell", "=\"x\"", guarded, "\"'=\"\"x\"\"\""},
        {"guarded and escaped", "=\x1b", both, "\"'=\\033\""},
        {"a tab escaped and guarded", "\tx", both, "\"'\\tx\""},
        {"a lone minus", "-", guarded, "\"'-\""},
        {"no number: an exponent without digits", "-1e", guarded, "\"'-1e\""},
        {"no number: two points", "-1.2.3", guarded, "\"'-1.2.3\""},
        {"no number: no mantissa", "-e5", guarded, "\"'-e5\""},
        {"a negative number stays", "-5", both, "-5"},
        {"a number with a plus and an exponent", "+1.5e3", both, "+1.5e3"},
        {"a point first", "-.5", guarded, "-.5"},
        {"an exponent's sign", "-2E-3", guarded, "-2E-3"},
        {"a formula character later on", "a=1", guarded, "a=1"},
        {"empty", "", both, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(csvRecord({row.cell}, row.text), row.written + "\n");
    }
}

TEST(CliOutput, BatchRecordsApplyTheRulesToKeptCellsAndLeaveTheFiguresAlone) {
    const Outcome outcome = calculateOutcome(copperWire(), std::nullopt);
    const CsvColumns columns{false, true};
    const KeptCell plain[] = {{"note", "n"}};
    const KeptCell risky[] = {{"note", "=1+2\x1b"}};
    std::string unguarded;
    appendCsvRecord(unguarded, outcome, 3, columns, plain);
    ASSERT_TRUE(unguarded.starts_with("3,n,")) << unguarded;
    std::string guarded;
    appendCsvRecord(guarded, outcome, 3, columns, risky, {true, true});
    EXPECT_EQ(guarded, "3,\"'=1+2\\033\"," + unguarded.substr(4));

    // An error quotes the input escaped already: it is not escaped a second
    // time, only guarded when it starts like a formula.
    const std::string message = "current: '\\033' is not a number";
    std::string error;
    appendCsvErrorRecord(error, 4, message, columns, risky, {true, false});
    EXPECT_TRUE(error.starts_with("4,=1+2\\033,")) << error;
    EXPECT_TRUE(error.ends_with("," + message + "\n")) << error;
    std::string formula;
    appendCsvErrorRecord(formula, 4, "-drop", columns, {}, {true, true});
    EXPECT_TRUE(formula.ends_with(",\"'-drop\"\n")) << formula;
}

TEST(CliOutput, CsvQuotesByRfc4180AndLeavesAbsentQuantitiesEmpty) {
    EXPECT_EQ(csvRecord({"a", "b,c", "say \"x\"", "two\nlines", ""}), "a,\"b,c\",\"say \"\"x\"\"\",\"two\nlines\",\n");

    const Outcome outcome = calculateOutcome(copperWire(), std::nullopt);
    const std::vector<std::string> header = csvHeader({});
    const std::vector<std::string> cells = csvCells(outcome, 0, {});
    ASSERT_EQ(header.size(), cells.size());
    const std::vector<std::string> expectedHeader = {"case", "material", "resistance", "current", "overheating",
                                                     "diameter", "thickness", "width", "length", "cross_section",
                                                     "surface", "resistivity", "tempco", "temperature_error",
                                                     "power", "voltage_drop", "current_density", "mass"};
    EXPECT_EQ(header, expectedHeader);
    const auto stored = [&](const char* key) { return shortestDecimal(findFigure(outcome.designed, key)->value); };
    const std::vector<std::string> expectedCells = {"round_wire_design", "cu", "0.001", "10", "50", "0.8917971",
                                                    "", "", "35.69308", "0.6246289", "100.00001", "0.0175", "0.4", "20",
                                                    "0.1", "10", stored("current_density"), stored("mass")};
    EXPECT_EQ(cells, expectedCells);

    // The designer's columns come after every earlier one, the standard
    // wire's too, so that none of those moves; a mass without a density is empty.
    const std::vector<std::string> wireHeader = csvHeader({true, false});
    const std::vector<std::string> wireTail(wireHeader.end() - 10, wireHeader.end());
    const std::vector<std::string> expectedTail = {
        "standard_wire_temperature_error", "power", "voltage_drop", "current_density", "mass",
        "standard_wire_power", "standard_wire_voltage_drop", "standard_wire_current_density", "standard_wire_mass"};
    EXPECT_EQ(std::vector<std::string>(wireTail.begin() + 1, wireTail.end()), expectedTail);
    EXPECT_EQ(wireHeader[13], "temperature_error");
    EXPECT_EQ(wireHeader[14], "standard_wire_series");
    Inputs own = copperWire();
    own.material.reset();
    own[Input::Resistivity] = 0.0175f;
    const std::vector<std::string> ownCells = csvCells(calculateOutcome(own, WireSeries::Awg), 0, {true, false});
    ASSERT_EQ(ownCells.size(), wireHeader.size());
    EXPECT_EQ(ownCells[wireHeader.size() - 5], "");  // mass
    EXPECT_EQ(ownCells.back(), "");                  // standard_wire_mass
    EXPECT_EQ(ownCells[wireHeader.size() - 6], stored("current_density"));

    const CsvColumns batchWire{true, true};
    EXPECT_EQ(csvHeader(batchWire).front(), "line");
    EXPECT_EQ(csvHeader(batchWire).back(), "error");
    EXPECT_EQ(csvHeader(batchWire).size(), csvCells(calculateOutcome(copperWire(), WireSeries::R20), 3, batchWire).size());
    const std::vector<std::string> error = csvErrorCells(5, "bad", batchWire);
    EXPECT_EQ(error.size(), csvHeader(batchWire).size());
    EXPECT_EQ(error.front(), "5");
    EXPECT_EQ(error.back(), "bad");
}

TEST(CliOutput, BatchRecordsWrittenInPlaceAreTheRecordsOfTheCellLists) {
    Inputs strip = copperWire();
    strip[Input::Thickness] = 0.5f;
    Inputs diameter = copperWire();
    diameter[Input::Overheating].reset();
    diameter[Input::Diameter] = 1.0f;
    const struct {
        Inputs inputs;
        std::optional<WireSeries> wire;
    } cases[] = {{copperWire(), std::nullopt}, {copperWire(), WireSeries::R20}, {copperWire(), WireSeries::Awg},
                 {strip, std::nullopt}, {diameter, std::nullopt}};
    const CsvColumns layouts[] = {{false, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        const Outcome outcome = calculateOutcome(c.inputs, c.wire);
        for (const CsvColumns columns : layouts) {
            std::string buffer = "earlier rows\n";
            appendCsvRecord(buffer, outcome, 42, columns);
            EXPECT_EQ(buffer, "earlier rows\n" + csvRecord(csvCells(outcome, 42, columns)));
        }
    }
    for (const char* message : {"bad", "a, b", "say \"x\"", "two\nlines"}) {
        for (const CsvColumns columns : {CsvColumns{false, true}, CsvColumns{true, true}}) {
            std::string buffer;
            appendCsvErrorRecord(buffer, 7, message, columns);
            EXPECT_EQ(buffer, csvRecord(csvErrorCells(7, message, columns))) << message;
        }
    }
}

TEST(CliOutput, TextIsTheResultsScreenFromTheMaterialLineToTheError) {
    for (const Inputs& in : {copperWire(), [] {
             Inputs strip = copperWire();
             strip[Input::Thickness] = 0.5f;
             return strip;
         }()}) {
        const Outcome outcome = calculateOutcome(in, std::nullopt);
        // The text is drawn on a console of its own: the program's stays as it was.
        resetConsole();
        setTextMode();
        printLine("program");
        const Frame before = currentFrame();
        const std::string text = outcomeText(outcome, "UTF-8");
        EXPECT_TRUE(currentFrame() == before);

        // The same parameter set drawn by the results screen itself, as
        // after choosing copper and typing the overheating.
        params = outcome.designed.params;
        params.materialCode = "cu";
        params.lastCode = "th";
        resetConsole();
        setTextMode();
        showResults();
        std::string expected;
        for (int row = 2; row < currentFrame().cursorRow; ++row) expected += testing::rowText(currentFrame(), row) + "\n";
        resetConsole();
        ASSERT_EQ(text.substr(0, expected.size()), expected);
        EXPECT_EQ(text.substr(0, text.find('\n')), " Медь:   уд.сопp.= .0175 Ом*кв.мм/м");

        // Below the screen's rows, after an empty one, the designer's figures.
        const bool strip = in.has(Input::Thickness);
        const std::string designer =
            "\n"
            " Медь:   плотность = 8.96 г/куб.см\n"
            " Мощность = .1 Вт;                      Падение напряжения = 10 мВ\n" +
            std::string(strip ? " Плотность тока = 18.2 А/кв.мм;         Масса = .154 г\n"
                              : " Плотность тока = 16 А/кв.мм;           Масса = .2 г\n");
        EXPECT_EQ(text.substr(expected.size()), designer);
    }
}

// A shunt alloy, which the interactive menu does not offer, is named on the
// resistivity's line as on the density's; without a density there is
// neither that line nor the mass.
TEST(CliOutput, TextOfAnAlloyAndOfAMaterialWithoutADensity) {
    Inputs alloy = copperWire();
    alloy.material = "manganin";
    const std::string manganin = outcomeText(calculateOutcome(alloy, std::nullopt), "UTF-8");
    for (const auto& [code, first] : {std::pair{"manganin", " Манганин:   уд.сопp.= .47 Ом*кв.мм/м"},
                                      std::pair{"constantan", " Константан:   уд.сопp.= .48 Ом*кв.мм/м"}}) {
        Inputs named = copperWire();
        named.material = code;
        const std::string text = outcomeText(calculateOutcome(named, std::nullopt), "UTF-8");
        EXPECT_EQ(text.substr(0, text.find('\n')), first);
    }
    EXPECT_NE(manganin.find("\n Манганин:   плотность = 8.4 г/куб.см\n"), std::string::npos) << manganin;
    EXPECT_NE(manganin.find(" Масса = "), std::string::npos) << manganin;

    Inputs own = copperWire();
    own.material.reset();
    own[Input::Resistivity] = 0.0175f;
    const std::string text = outcomeText(calculateOutcome(own, std::nullopt), "UTF-8");
    EXPECT_EQ(text.find("плотность"), std::string::npos) << text;
    EXPECT_EQ(text.find("Масса"), std::string::npos) << text;
    EXPECT_NE(text.find("\n Плотность тока = 16 А/кв.мм\n"), std::string::npos) << text;
}

TEST(CliOutput, TextOfAStandardWireFollowsTheDesign) {
    const std::string text = outcomeText(calculateOutcome(copperWire(), WireSeries::R20), "UTF-8");
    const auto title = text.find("\n Стандартный провод R20 0.900 мм:\n");
    ASSERT_NE(title, std::string::npos) << text;
    EXPECT_NE(text.find(" Диаметp (dh) = .892 мм"), std::string::npos);
    EXPECT_NE(text.find(" Диаметp (dh) = .9 мм", title), std::string::npos);
}

TEST(CliOutput, TextComesInTheLocaleCharset) {
    const Outcome outcome = calculateOutcome(copperWire(), std::nullopt);
    const std::string koi8 = outcomeText(outcome, "KOI8-R");
    EXPECT_EQ(koi8.substr(0, 6), " \xed\xc5\xc4\xd8:");  // " Медь:" in KOI8-R
    // The standard wire's heading too, which is not drawn on the screen.
    const std::string awg = outcomeText(calculateOutcome(copperWire(), WireSeries::Awg), "KOI8-R");
    EXPECT_NE(awg.find("\n \xf3\xd4\xc1\xce\xc4\xc1\xd2\xd4"), std::string::npos);  // " Стандарт"
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

// The lists are the program's own tables, read back: every material with
// its stored singles, the alloys off the menu, every wire of a series.
TEST(CliOutput, MaterialListInEachFormatReadsBackToTheTable) {
    const std::vector<std::string> csv = linesOf(materialList(ListFormat::Csv));
    ASSERT_EQ(csv.size(), kMaterials.size() + 1);
    EXPECT_EQ(csv[0], "code,name,resistivity,tempco,density,menu");
    const std::vector<std::string> json = linesOf(materialList(ListFormat::Json));
    ASSERT_EQ(json.size(), kMaterials.size());
    const std::vector<std::string> text = linesOf(materialList(ListFormat::Text));
    ASSERT_EQ(text.size(), kMaterials.size() + 1);
    const std::string_view onMenu[] = {"cu", "al", "st", "ni", "pr"};
    for (std::size_t i = 0; i < kMaterials.size(); ++i) {
        const Material& row = kMaterials[i];
        SCOPED_TRACE(std::string(row.code));
        const bool menu = std::find(std::begin(onMenu), std::end(onMenu), row.code) != std::end(onMenu);
        const std::vector<std::string> cells = fieldsOf(csv[i + 1]);
        ASSERT_EQ(cells.size(), 6u);
        EXPECT_EQ(cells[0], row.code);
        EXPECT_EQ(cells[1], row.name);
        EXPECT_TRUE(sameBits(std::strtof(cells[2].c_str(), nullptr), row.ro));
        EXPECT_TRUE(sameBits(std::strtof(cells[3].c_str(), nullptr), row.tc));
        EXPECT_TRUE(sameBits(std::strtof(cells[4].c_str(), nullptr), row.density));
        EXPECT_EQ(cells[5], menu ? "yes" : "no");

        EXPECT_TRUE(json[i].starts_with("{\"schema\": 1, \"code\": ")) << json[i];
        const nlohmann::json object = nlohmann::json::parse(json[i]);
        EXPECT_EQ(object["code"], std::string(row.code));
        EXPECT_EQ(object["resistivity"].get<float>(), row.ro);
        EXPECT_EQ(object["tempco"].get<float>(), row.tc);
        EXPECT_EQ(object["density"].get<float>(), row.density);
        EXPECT_EQ(object["menu"], menu);

        // The text table: the code first, every column where the header's starts.
        EXPECT_TRUE(text[i + 1].starts_with(std::string(row.code) + " ")) << text[i + 1];
        for (const char* heading : {"name", "resistivity", "tempco", "density", "on the menu"}) {
            const std::size_t column = text[0].find(heading);
            ASSERT_NE(column, std::string::npos) << heading;
            EXPECT_EQ(text[i + 1][column - 1], ' ') << heading << ": " << text[i + 1];
            EXPECT_NE(text[i + 1][column], ' ') << heading << ": " << text[i + 1];
        }
    }
}

TEST(CliOutput, WireListHasEveryWireOfTheSeries) {
    for (WireSeries series : {WireSeries::Awg, WireSeries::R20}) {
        const auto wires = wireSeries(series);
        const std::vector<std::string> csv = linesOf(wireList(series, ListFormat::Csv));
        const std::vector<std::string> json = linesOf(wireList(series, ListFormat::Json));
        const std::vector<std::string> text = linesOf(wireList(series, ListFormat::Text));
        ASSERT_EQ(csv.size(), wires.size() + 1);
        ASSERT_EQ(json.size(), wires.size());
        ASSERT_EQ(text.size(), wires.size() + 1);
        EXPECT_EQ(csv[0], "name,diameter");
        EXPECT_TRUE(text[0].starts_with("name ")) << text[0];
        for (std::size_t i = 0; i < wires.size(); ++i) {
            const std::vector<std::string> cells = fieldsOf(csv[i + 1]);
            ASSERT_EQ(cells.size(), 2u);
            EXPECT_EQ(cells[0], wires[i].name);
            EXPECT_TRUE(sameBits(std::strtof(cells[1].c_str(), nullptr), wires[i].diameter)) << wires[i].name;
            const nlohmann::json object = nlohmann::json::parse(json[i]);
            EXPECT_EQ(object["schema"], kJsonSchema);
            EXPECT_EQ(object["name"], wires[i].name);
            EXPECT_EQ(object["diameter"].get<float>(), wires[i].diameter);
            EXPECT_TRUE(text[i + 1].starts_with(wires[i].name + " ")) << text[i + 1];
        }
    }
}

}  // namespace
}  // namespace shuntcalc::cli
