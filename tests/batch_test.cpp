// Batch runs over CSV text: header names and codes, cells that fall back to
// the options, rows with errors that do not stop the run, files that cannot
// be read on, and output that cannot be written, which stops it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/batch.h"
#include "cli/calculating/calculation.h"
#include "cli/reading/shortest_decimal.h"
#include "cli/sweep_run.h"

namespace shuntcalc::cli {
namespace {

struct BatchRun {
    BatchSummary summary;
    std::vector<std::string> lines;
};

BatchRun run(const std::string& csv, const BatchSettings& settings) {
    std::istringstream in(csv);
    std::ostringstream out;
    BatchRun result{runBatch(in, out, settings), {}};
    std::istringstream produced(out.str());
    for (std::string line; std::getline(produced, line);) result.lines.push_back(line);
    return result;
}

BatchSettings copperAt50() {
    BatchSettings settings;
    settings.options[Input::Resistance] = 0.001f;
    settings.options[Input::Overheating] = 50.0f;
    settings.options.material = "cu";
    settings.sourceName = "test.csv";
    return settings;
}

const std::string kCsvHeader =
    "line,case,material,resistance,current,overheating,diameter,thickness,width,length,cross_section,surface,"
    "resistivity,tempco,temperature_error,power,voltage_drop,current_density,mass,error";

std::string errorRow(int line, const std::string& message) {
    return std::to_string(line) + ",,,,,,,,,,,,,,,,,,," + message;
}

// The designer's four cells, as the single calculation of the same design
// gives them (its figures are held against an exact model elsewhere): the
// row must carry them, in these columns.
std::string designerCells(float current, const char* material) {
    Inputs in = copperAt50().options;
    in[Input::Current] = current;
    in.material = material;
    const Sizing sizing = calculate(in);
    std::string cells;
    for (const char* key : {"power", "voltage_drop", "current_density", "mass"})
        cells += shortestDecimal(findFigure(sizing, key)->value) + ",";
    return cells;
}

TEST(Batch, RowsInOrderWithTheirErrorsAndTheRunGoesOn) {
    const BatchRun result = run(
        "IH , material\n"
        "10,\n"
        "5,al\n"
        "abc,\n"
        "\n"
        "0,\n"
        "1\n"
        "2,CU\n"
        "7,ni\n",
        copperAt50());
    const std::vector<std::string> expected = {
        kCsvHeader,
        "2,round_wire_design,cu,0.001,10,50,0.8917971,,,35.69308,0.6246289,100.00001,0.0175,0.4,20," +
            designerCells(10.0f, "cu"),
        "3,round_wire_design,al,0.001,5,50,0.6570817,,,12.110742,0.33910072,25.000002,0.028,0.49,24.5," +
            designerCells(5.0f, "al"),
        errorRow(4, "current: 'abc' is not a number (Redo from start)"),
        errorRow(6, "\"cannot compute the length: the current is 0, so the diameter comes out as 0, and so is the value "
                    "divided by it (0 divided by 0)\""),
        errorRow(7, "\"the row has 1 field, the header 2\""),
        errorRow(8, "\"material: unknown material 'CU' (cu, al, st, ni, pr, manganin or constantan, in lower case)\""),
        "9,round_wire_design,ni,0.001,7,50,2.752423,,,5.6667104,5.9500456,49.000004,1.05,0.015,0.75," +
            designerCells(7.0f, "ni"),
    };
    EXPECT_EQ(result.lines, expected);
    EXPECT_EQ(result.summary.rows, 7);
    EXPECT_EQ(result.summary.failedRows, 4);
    EXPECT_FALSE(result.summary.ok());
}

TEST(Batch, ARowsOwnCellsWinOverConflictingOptions) {
    BatchSettings settings = copperAt50();
    settings.options[Input::Current] = 10.0f;
    settings.options[Input::Thickness] = 1.0f;  // a strip, unless a row says otherwise
    settings.format = BatchFormat::Json;
    const BatchRun result = run("dh,wh,ro,hh\n1,,,\n,10,,\n,,0.028,\n,,,0\n1,1,,\n", settings);
    ASSERT_EQ(result.lines.size(), 5u);
    const auto row = [&](std::size_t i) { return nlohmann::json::parse(result.lines[i]); };
    EXPECT_EQ(row(0)["case"], "diameter_given");  // the options' thickness and overheating are dropped
    EXPECT_EQ(row(0)["overheating"]["shown"], "35.5");
    EXPECT_EQ(row(1)["case"], "width_given");  // the options' overheating is dropped, their thickness kept
    EXPECT_EQ(row(1)["thickness"]["value"], 1);
    EXPECT_EQ(row(2)["case"], "strip_design");
    EXPECT_EQ(row(2)["material"], "ro");  // the options' material gives way to the row's resistivity
    EXPECT_EQ(row(2)["tempco"]["value"], 0);
    EXPECT_EQ(row(3)["case"], "round_wire_design");
    EXPECT_EQ(row(4)["line"], 6);
    EXPECT_EQ(row(4)["error"], "diameter cannot be used together with width");
    EXPECT_EQ(result.summary.failedRows, 1);
}

// The density is a column like the resistivity; the alloys are material
// codes of the column; every JSON row, an error's too, begins with the schema.
TEST(Batch, DensityAndTheShuntAlloysByColumnWithTheSchemaFirst) {
    BatchSettings settings = copperAt50();
    settings.options[Input::Current] = 10.0f;
    settings.options.material.reset();
    settings.format = BatchFormat::Json;
    const BatchRun result = run(
        "material,ro,density\n"
        "manganin,,\n"
        "constantan,,\n"
        ",0.0175,8.96\n"
        ",0.0175,\n"
        "cu,,8.96\n",
        settings);
    ASSERT_EQ(result.lines.size(), 5u);
    for (const std::string& line : result.lines) EXPECT_TRUE(line.starts_with("{\"schema\": 1, \"line\": ")) << line;
    const auto row = [&](std::size_t i) { return nlohmann::json::parse(result.lines[i]); };
    EXPECT_EQ(row(0)["material"], "manganin");
    EXPECT_EQ(row(0)["resistivity"]["value"].get<float>(), 0.47f);
    EXPECT_EQ(row(1)["material"], "constantan");
    EXPECT_EQ(row(1)["resistivity"]["value"].get<float>(), 0.48f);
    EXPECT_TRUE(row(0).contains("mass"));
    EXPECT_TRUE(row(1).contains("mass"));
    // One's own resistivity with copper's density is copper's mass; without one, none.
    BatchSettings copper = copperAt50();
    copper.options[Input::Current] = 10.0f;
    const Sizing cu = calculate(copper.options);
    EXPECT_EQ(row(2)["material"], "ro");
    EXPECT_EQ(row(2)["mass"]["value"].get<float>(), findFigure(cu, "mass")->value);
    EXPECT_EQ(row(2)["mass"]["unit"], "g");
    EXPECT_FALSE(row(3).contains("mass"));
    EXPECT_TRUE(row(3).contains("power"));
    EXPECT_EQ(row(4)["error"], "material cannot be used together with density");
    EXPECT_EQ(result.summary.failedRows, 1);
}

TEST(Batch, KeptColumnsFollowTheLineInTheirOrderOnEveryRow) {
    BatchSettings settings = copperAt50();
    settings.keep = {"name", "ID", "ih"};
    const BatchRun csv = run("id,ih,Name\nA1,10,\"copper, thin\"\nA2,x,second\nA3\n", settings);
    const std::vector<std::string> expected = {
        "line,name,ID,ih,case,material,resistance,current,overheating,diameter,thickness,width,length,cross_section,"
        "surface,resistivity,tempco,temperature_error,power,voltage_drop,current_density,mass,error",
        "2,\"copper, thin\",A1,10,round_wire_design,cu,0.001,10,50,0.8917971,,,35.69308,0.6246289,100.00001,0.0175,0.4,20,"
        "0.1,10,16.009506,0.19976257,",
        "3,second,A2,x" + std::string(19, ',') + "current: 'x' is not a number (Redo from start)",
        "4,,A3," + std::string(19, ',') + "\"the row has 1 field, the header 3\"",
    };
    EXPECT_EQ(csv.lines, expected);

    settings.format = BatchFormat::Json;
    const BatchRun json = run("id,ih,Name\nA1,10,\"copper, \"\"thin\"\"\"\nA2,x,second\n", settings);
    ASSERT_EQ(json.lines.size(), 2u);
    EXPECT_TRUE(json.lines[0].starts_with(R"({"schema": 1, "line": 2, "name": "copper, \"thin\"", "ID": "A1", "ih": "10", "case")"))
        << json.lines[0];
    EXPECT_EQ(nlohmann::json::parse(json.lines[0])["diameter"]["value"].get<float>(), 0.8917971f);
    EXPECT_EQ(json.lines[1], R"j({"schema": 1, "line": 3, "name": "second", "ID": "A2", "ih": "x", "error": "current: 'x' is not a number (Redo from start)"})j");
}

TEST(Batch, ColumnsToKeepMustBeThereOnce) {
    struct Row {
        std::vector<std::string> keep;
        std::string csv;
        std::string fatal;
    };
    const std::vector<Row> rows = {
        {{"id"}, "ih\n1\n", "test.csv: line 1: no column 'id' to keep (--keep)"},
        {{"id"}, "id,ih,ID\n1,2,3\n", "test.csv: line 1: column 'ID' to keep is there a second time"},
        {{"id"}, "id,ih,note\n1,2,3\n",
         "test.csv: line 1: unknown column 'note'; the columns are resistance (rh), current (ih), overheating (th), "
         "thickness (hh), diameter (dh), width (wh), resistivity (ro), tempco, density, material"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.csv);
        BatchSettings settings = copperAt50();
        settings.keep = row.keep;
        const BatchRun result = run(row.csv, settings);
        EXPECT_EQ(result.summary.fatalError, row.fatal);
        EXPECT_TRUE(result.lines.empty());
    }
}

TEST(Batch, RowsWithoutAResistanceTakeItFromTheDropAtTheirCurrent) {
    BatchSettings settings = copperAt50();
    settings.options[Input::Resistance].reset();
    settings.resistanceSource = VoltageDrop{75.0f, false};
    settings.format = BatchFormat::Json;
    const BatchRun result = run("ih,rh\n50,\n10,0.002\n0,\n,\n", settings);
    ASSERT_EQ(result.lines.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(result.lines[0])["resistance"]["value"].get<float>(), 0.0015f);
    EXPECT_EQ(nlohmann::json::parse(result.lines[1])["resistance"]["value"].get<float>(), 0.002f);  // the row's own
    EXPECT_EQ(nlohmann::json::parse(result.lines[2])["error"],
              "cannot compute the resistance: the current is 0 (division by zero)");
    EXPECT_EQ(nlohmann::json::parse(result.lines[3])["error"], "missing current: the resistance from --drop needs it");

    settings.resistanceSource = MeterRange{10.0f, 0.1f};
    const BatchRun meter = run("ih\n20\n10\n", settings);
    ASSERT_EQ(meter.lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(meter.lines[0])["resistance"]["value"].get<float>(), 0.1f);
    EXPECT_EQ(nlohmann::json::parse(meter.lines[1])["error"],
              "--meter: the current of 10 A does not exceed the meter's full-scale current of 10 A");
    EXPECT_EQ(meter.summary.failedRows, 1);
}

BatchRun sweep(const BatchSettings& settings, const std::vector<Sweep>& sweeps) {
    std::ostringstream out;
    BatchRun result{runSweeps(out, settings, sweeps), {}};
    std::istringstream produced(out.str());
    for (std::string line; std::getline(produced, line);) result.lines.push_back(line);
    return result;
}

TEST(Batch, SweepsGiveEveryCombinationTheLastTurningFastest) {
    BatchSettings settings = copperAt50();
    settings.options[Input::Current] = 10.0f;
    const std::vector<Sweep> sweeps = {{Input::Overheating, {0.0f, 50.0f}, "--th"},
                                       {Input::Current, {5.0f, 10.0f, 20.0f}, "--ih"}};
    const BatchRun result = sweep(settings, sweeps);
    ASSERT_EQ(result.lines.size(), 7u);
    EXPECT_EQ(result.lines[0], kCsvHeader);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(result.lines[1 + i], errorRow(static_cast<int>(1 + i),
                                                "cannot compute the diameter: the overheating is 0 (division by zero)"));
    }
    EXPECT_EQ(result.lines[4].substr(0, 36), "4,round_wire_design,cu,0.001,5,50,0.");
    EXPECT_EQ(result.lines[5], "5,round_wire_design,cu,0.001,10,50,0.8917971,,,35.69308,0.6246289,100.00001,0.0175,0.4,20,0.1,10,16.009506,0.19976257,");
    EXPECT_EQ(result.lines[6].substr(0, 37), "6,round_wire_design,cu,0.001,20,50,1.");
    EXPECT_EQ(result.summary.rows, 6);
    EXPECT_EQ(result.summary.failedRows, 3);
}

TEST(Batch, ASweptDropGivesEachRowItsResistance) {
    BatchSettings settings = copperAt50();
    settings.options[Input::Resistance].reset();
    settings.options[Input::Current] = 50.0f;
    settings.resistanceSource = VoltageDrop{60.0f, false};
    settings.format = BatchFormat::Json;
    const BatchRun result = sweep(settings, {{std::nullopt, {60.0f, 75.0f, 150.0f}, "--drop"}});
    ASSERT_EQ(result.lines.size(), 3u);
    const float expected[] = {0.0012f, 0.0015f, 0.003f};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto row = nlohmann::json::parse(result.lines[i]);
        EXPECT_EQ(row["line"], i + 1);
        EXPECT_EQ(row["resistance"]["value"].get<float>(), expected[i]);
    }
    EXPECT_TRUE(result.summary.ok());
}

TEST(Batch, StandardWiresPerRowAndTheirErrors) {
    BatchSettings settings = copperAt50();
    settings.wire = WireSeries::Awg;
    settings.format = BatchFormat::Json;
    const BatchRun result = run("ih,hh\n10,\n10,1\n100000,\n", settings);
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(result.lines[0])["standard_wire"]["name"], "AWG 19");
    EXPECT_EQ(nlohmann::json::parse(result.lines[1])["error"],
              "a standard wire needs a round-wire design (an overheating, no diameter or width, a thickness of 0 or "
              "none), not the strip design");
    const std::string tooThick = nlohmann::json::parse(result.lines[2])["error"];
    EXPECT_NE(tooThick.find("above the thickest wire of the series, AWG 4/0 (11.684 mm)"), std::string::npos) << tooThick;
}

TEST(Batch, FilesThatCannotBeReadOnNameTheLine) {
    struct Row {
        const char* name;
        std::string csv;
        std::string fatal;
        long rows;
    };
    const std::vector<Row> rows = {
        {"empty", "", "test.csv: line 1: no header line (the file is empty)", 0},
        {"only empty lines", "\n\r\n\r", "test.csv: line 1: no header line (the file holds only empty lines)", 0},
        {"unknown column", "ih,volts\n1,2\n",
         "test.csv: line 1: unknown column 'volts'; the columns are resistance (rh), current (ih), overheating (th), "
         "thickness (hh), diameter (dh), width (wh), resistivity (ro), tempco, density, material", 0},
        {"twice", "rh,Resistance\n", "test.csv: line 1: column 'Resistance' names a quantity a second time", 0},
        {"bad header", "ih,\xff\n", "test.csv: line 1: the header's field 2 is not valid UTF-8", 0},
        {"unterminated quote", "ih\n1\n\"2\n3\n", "test.csv: line 3: a quoted field begins here and never ends (a quote is missing)", 1},
        {"over-long line", "ih\n1\n" + std::string(100000, '1') + "\n2\n", "test.csv: line 3: a record longer than 65536 bytes", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BatchRun result = run(row.csv, copperAt50());
        EXPECT_EQ(result.summary.fatalError, row.fatal);
        EXPECT_EQ(result.summary.rows, row.rows);
        EXPECT_FALSE(result.summary.ok());
    }
}

TEST(Batch, AByteOrderMarkAndCrlfAreFine) {
    // As spreadsheets write them, with and without quotes around the names.
    for (const std::string csv : {"\xEF\xBB\xBFih\r\n10\r\n", "\xEF\xBB\xBF\"ih\",\"material\"\r\n10,\"cu\"\r\n"}) {
        SCOPED_TRACE(csv);
        const BatchRun result = run(csv, copperAt50());
        EXPECT_EQ(result.summary.fatalError, "");
        ASSERT_EQ(result.lines.size(), 2u);
        EXPECT_EQ(result.lines[1].substr(0, 20), "2,round_wire_design,");
        EXPECT_TRUE(result.summary.ok());
    }
}

TEST(Batch, LinesAfterAQuotedLineEndAreNamedRightWithCrOnlyLineEnds) {
    const BatchRun result = run("ih\r\"1\r2\"\r5\rx\r", copperAt50());
    ASSERT_EQ(result.lines.size(), 4u);
    EXPECT_EQ(result.lines[1], errorRow(2, "current: '1\\r2' is not a number (Redo from start)"));
    EXPECT_EQ(result.lines[2].substr(0, 20), "4,round_wire_design,");
    EXPECT_EQ(result.lines[3], errorRow(5, "current: 'x' is not a number (Redo from start)"));
}

// A damaged file still gives one result or one error for each of its rows,
// on the line the row stands on in the file as it is; only empty lines are
// left out, before the header as after it.
TEST(Batch, EveryRowOfADamagedFileIsAccountedFor) {
    const std::string ok = "result";
    const std::string nul = "field 1 holds a NUL byte";
    const std::string notANumber = "current: 'x' is not a number (Redo from start)";
    struct Lines {
        long first, last;
        std::string outcome;  // "result", or the row's error
    };
    struct Row {
        const char* name;
        std::string csv;
        std::vector<Lines> expected;
    };
    using namespace std::string_literals;
    // 4 KiB of zeros laid over a file of 3-byte rows ("10\n") from its byte
    // 100 on: line 34 (bytes 99 to 101) keeps its first byte and runs on to
    // the first line end after the zeros, that of the row at bytes 4194 to
    // 4196, which was line 1399 of 1501; the rest of its rows are lines 35 to 136.
    std::string zeroed = "ih\n";
    for (int line = 2; line <= 1501; ++line) zeroed += "10\n";
    zeroed.replace(100, 4096, 4096, '\0');
    const std::vector<Row> rows = {
        {"a line of one NUL", "ih\n5\n\0\n7\n"s, {{2, 2, ok}, {3, 3, nul}, {4, 4, ok}}},
        {"a run of NULs", "ih\n5\n\0\0\0\0\0\0\0\0\n7\n"s, {{2, 2, ok}, {3, 3, nul}, {4, 4, ok}}},
        {"NULs at the end, no line end", "ih\n5\n\0\0"s, {{2, 2, ok}, {3, 3, nul}}},
        {"a zeroed block", zeroed, {{2, 33, ok}, {34, 34, nul}, {35, 136, ok}}},
        {"CR-only line ends", "ih\r5\r\r7\rx\r", {{2, 2, ok}, {4, 4, ok}, {5, 5, notANumber}}},
        {"LF, CR LF and CR mixed", "ih\r\n5\n6\r7\r\n\r\n\r\n8\r\r", {{2, 4, ok}, {7, 7, ok}}},
        {"NULs between CR line ends", "ih\r\0\r\0\0\r\n5\r"s, {{2, 3, nul}, {4, 4, ok}}},
        {"a NUL inside a cell", "ih,material\n5\0,cu\n6,c\0u\n7,\"c\0u\"\n8,cu\n"s,
         {{2, 2, nul}, {3, 4, "field 2 holds a NUL byte"}, {5, 5, ok}}},
        {"no line end at the end", "ih\n5\nx\n7", {{2, 2, ok}, {3, 3, notANumber}, {4, 4, ok}}},
        {"empty lines before the header", "\n\r\n\rih\n\n5\n\nx\n", {{6, 6, ok}, {8, 8, notANumber}}},
    };
    BatchSettings settings = copperAt50();
    settings.format = BatchFormat::Json;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BatchRun result = run(row.csv, settings);
        EXPECT_EQ(result.summary.fatalError, "");
        std::vector<std::pair<long, std::string>> want;
        long failed = 0;
        for (const Lines& lines : row.expected) {
            for (long line = lines.first; line <= lines.last; ++line) want.emplace_back(line, lines.outcome);
            if (lines.outcome != ok) failed += lines.last - lines.first + 1;
        }
        std::vector<std::pair<long, std::string>> got;
        for (const std::string& text : result.lines) {
            const nlohmann::json object = nlohmann::json::parse(text);
            got.emplace_back(object["line"].get<long>(), object.contains("error") ? object["error"].get<std::string>() : ok);
        }
        EXPECT_EQ(got, want);
        EXPECT_EQ(result.summary.rows, static_cast<long>(want.size()));
        EXPECT_EQ(result.summary.failedRows, failed);
        EXPECT_EQ(result.summary.ok(), failed == 0);
    }
}

TEST(Batch, ACellWithNoDigitIsAnErrorOfItsRow) {
    // The prompt reads "-" or "&H" as 0; a cell of a file is a value someone
    // meant, so one without a digit fails its row as any other bad cell.
    const BatchRun result = run("ih,th\n-,\n10,&H\n10,.\n+,5\n10,\n", copperAt50());
    const std::vector<std::string> errors = {
        errorRow(2, "current: '-' is not a number: it has no digit"),
        errorRow(3, "overheating: '&H' is not a number: it has no digit"),
        errorRow(4, "overheating: '.' is not a number: it has no digit"),
        errorRow(5, "current: '+' is not a number: it has no digit"),
    };
    ASSERT_EQ(result.lines.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(result.lines.begin() + 1, result.lines.begin() + 5), errors);
    EXPECT_EQ(result.lines[5].substr(0, 20), "6,round_wire_design,");
    EXPECT_EQ(result.summary.failedRows, 4);
}

TEST(Batch, ControlCharactersOfTheFileAreEscapedInEveryMessage) {
    const BatchRun cells = run("ih,material\n\x1b]0;TITLE\x07,\n5,\x1b[2J\n\"5\r  \",\n", copperAt50());
    const std::vector<std::string> expected = {
        kCsvHeader,
        errorRow(2, "current: '\\033]0;TITLE\\007' is not a number (Redo from start)"),
        errorRow(3, "\"material: unknown material '\\033[2J' (cu, al, st, ni, pr, manganin or constantan, in lower case)\""),
        errorRow(4, "current: '5\\r' is not a number (Redo from start)"),
    };
    EXPECT_EQ(cells.lines, expected);

    BatchSettings json = copperAt50();
    json.format = BatchFormat::Json;
    const BatchRun objects = run("ih\n\x1b]0;TITLE\x07\n", json);
    ASSERT_EQ(objects.lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(objects.lines[0])["error"],
              "current: '\\033]0;TITLE\\007' is not a number (Redo from start)");

    const BatchRun header = run("ih,\x1b]0;TITLE\x07\n5,1\n", copperAt50());
    EXPECT_TRUE(header.summary.fatalError.starts_with("test.csv: line 1: unknown column '\\033]0;TITLE\\007';"))
        << header.summary.fatalError;
}

TEST(Batch, KeptCellsReachATerminalEscapedAndAFileAsTheyAre) {
    const std::string file = "ih,note\n10,\x1b]0;pwned\x07\x1b[2J\u202e\n10,=1+2\nx,@x\n";
    struct Row {
        const char* name;
        CsvText text;
        std::vector<std::string> cells;  // the note of each row
    };
    const std::vector<Row> rows = {
        {"into a file", {false, false}, {"\x1b]0;pwned\x07\x1b[2J\u202e", "=1+2", "@x"}},
        {"onto a terminal", {true, false}, {"\\033]0;pwned\\007\\033[2J\\342\\200\\256", "=1+2", "@x"}},
        {"with --csv-safe", {false, true}, {"\x1b]0;pwned\x07\x1b[2J\u202e", "\"'=1+2\"", "\"'@x\""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BatchSettings settings = copperAt50();
        settings.keep = {"note"};
        settings.csvText = row.text;
        const BatchRun csv = run(file, settings);
        ASSERT_EQ(csv.lines.size(), 4u);
        for (std::size_t i = 0; i < row.cells.size(); ++i)
            EXPECT_TRUE(csv.lines[i + 1].starts_with(std::to_string(i + 2) + "," + row.cells[i] + ","))
                << csv.lines[i + 1];
    }
}

// A header and then the same row without end, as `(echo ih; yes 5)` gives,
// up to `limit` bytes so that a run that never stops still ends: it counts
// how much was taken.
class EndlessRows : public std::streambuf {
public:
    explicit EndlessRows(std::size_t limit) : limit_(limit) {}
    std::size_t taken() const { return taken_; }

protected:
    int_type underflow() override {
        if (taken_ >= limit_) return traits_type::eof();
        chunk_.clear();
        if (taken_ == 0) chunk_ = "ih\n";
        while (chunk_.size() < 4096) chunk_ += "5\n";
        taken_ += chunk_.size();
        setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    std::size_t limit_;
    std::size_t taken_ = 0;
    std::string chunk_;
};

// Output that takes `room` bytes and then fails, as a disk that fills up.
class FillingDisk : public std::streambuf {
public:
    explicit FillingDisk(std::size_t room) : room_(room) {}
    std::size_t writes() const { return writes_; }
    std::size_t written() const { return written_; }

protected:
    std::streamsize xsputn(const char*, std::streamsize size) override {
        ++writes_;
        const auto taken = std::min(static_cast<std::size_t>(size), room_ - written_);
        written_ += taken;
        return static_cast<std::streamsize>(taken);
    }
    int_type overflow(int_type c) override { return xsputn(nullptr, 1) == 1 ? c : traits_type::eof(); }

private:
    std::size_t room_;
    std::size_t written_ = 0;
    std::size_t writes_ = 0;
};

TEST(Batch, OutputThatCannotBeWrittenStopsTheRunAtItsFirstFailedWrite) {
    constexpr std::size_t kInputLimit = 4 << 20;  // some two million rows
    for (const std::size_t room : {std::size_t{0}, std::size_t{100000}}) {
        for (const BatchFormat format : {BatchFormat::Csv, BatchFormat::Json}) {
            SCOPED_TRACE("room " + std::to_string(room) + (format == BatchFormat::Csv ? ", CSV" : ", JSON"));
            EndlessRows rows(kInputLimit);
            FillingDisk disk(room);
            std::istream in(&rows);
            std::ostream out(&disk);
            BatchSettings settings = copperAt50();
            settings.format = format;
            const BatchSummary summary = runBatch(in, out, settings);
            EXPECT_TRUE(summary.outputFailed);
            EXPECT_FALSE(summary.ok());
            EXPECT_TRUE(summary.fatalError.empty()) << summary.fatalError;
            // The write that failed was the last one tried, and the rows after
            // it were never read: of the whole input only what fills a write
            // or two (a row of output is some hundred bytes, of input two).
            EXPECT_EQ(disk.written(), room);
            EXPECT_EQ(disk.writes(), room == 0 ? 1u : 2u);
            EXPECT_LT(rows.taken(), std::size_t{64 << 10}) << "rows were read on after the output had failed";
        }
    }
}

TEST(Batch, OutputThatIsAllWrittenIsNoFailure) {
    FillingDisk disk(1 << 20);
    std::istringstream in("ih\n10\n5\n");
    std::ostream out(&disk);
    const BatchSummary summary = runBatch(in, out, copperAt50());
    EXPECT_FALSE(summary.outputFailed);
    EXPECT_TRUE(summary.ok());
    EXPECT_EQ(disk.writes(), 1u);
    EXPECT_GT(disk.written(), 0u);
}

TEST(Batch, ASweepStopsAtItsFirstFailedWrite) {
    std::vector<float> currents;
    for (int i = 1; i <= 100000; ++i) currents.push_back(static_cast<float>(i));
    FillingDisk disk(1000);
    std::ostream out(&disk);
    const BatchSummary summary = runSweeps(out, copperAt50(), {{Input::Current, currents, "--ih"}});
    EXPECT_TRUE(summary.outputFailed);
    EXPECT_EQ(disk.writes(), 1u);
    EXPECT_LT(summary.rows, 1000) << "rows were computed on after the output had failed";
}

}  // namespace
}  // namespace shuntcalc::cli
