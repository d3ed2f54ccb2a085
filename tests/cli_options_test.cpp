// The command line as a user types it: every option under its long name and
// its code, values read as the prompts read them, and each usage error as
// one line that names the option and the problem.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/reading/case_selection.h"

namespace shuntcalc::cli {
namespace {

using Args = std::vector<const char*>;

CommandLine parse(const Args& args) {
    std::vector<std::string> words = {"shuntcalc"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return parseCommandLine(static_cast<int>(words.size()), argv.data());
}

std::string usageErrorOf(const Args& args) {
    try {
        (void)parse(args);
    } catch (const UsageError& error) {
        return error.what();
    }
    return "no usage error";
}

TEST(CliOptions, LongNamesAndCodesReadTheSameInputs) {
    const CommandLine longNames = parse({"--resistance", "0.001", "--current", "10", "--overheating", "50",
                                         "--thickness", "1", "--material", "al"});
    const CommandLine codes = parse({"--rh", "0.001", "--ih", "10", "--th", "50", "--hh", "1", "-m", "al"});
    for (const CommandLine* line : {&longNames, &codes}) {
        EXPECT_EQ(line->inputs[Input::Resistance], 0.001f);
        EXPECT_EQ(line->inputs[Input::Current], 10.0f);
        EXPECT_EQ(line->inputs[Input::Overheating], 50.0f);
        EXPECT_EQ(line->inputs[Input::Thickness], 1.0f);
        EXPECT_EQ(line->inputs.material, "al");
        EXPECT_EQ(caseFor(line->inputs), SizingCase::Strip);
        EXPECT_EQ(line->format, OutputFormat::Text);
    }
}

TEST(CliOptions, ValuesAreReadAsThePromptReadsThem) {
    struct Row {
        const char* text;
        float value;
    };
    for (const Row& row : {Row{".5", 0.5f}, Row{"1.5E-3", 0.0015f}, Row{"1.5d-3", 0.0015f}, Row{"&H10", 16.0f},
                           Row{"&HFFFF", -1.0f}, Row{"-.5", -0.5f}, Row{" 1 000 ", 1000.0f}, Row{"12%", 12.0f}}) {
        const CommandLine line = parse({"--ih", row.text, "--rh", "1", "--th", "1", "-m", "cu"});
        EXPECT_EQ(line.inputs[Input::Current], row.value) << row.text;
    }
    // A value may begin with a minus sign; it is never taken for an option.
    EXPECT_EQ(parse({"--hh", "-1", "--rh", "1", "--ih", "1", "--th", "1", "-m", "cu"}).inputs[Input::Thickness], -1.0f);
    EXPECT_EQ(parse({"--ih=7", "--rh", "1", "--th", "1", "-m", "cu"}).inputs[Input::Current], 7.0f);
}

TEST(CliOptions, EachCaseFollowsFromWhatIsGiven) {
    struct Row {
        Args args;
        SizingCase sizingCase;
    };
    const std::vector<Row> rows = {
        {{"--rh", "1", "--ih", "1", "--th", "1", "-m", "cu"}, SizingCase::RoundWire},
        {{"--rh", "1", "--ih", "1", "--th", "1", "--hh", "0", "-m", "cu"}, SizingCase::RoundWire},
        {{"--rh", "1", "--ih", "1", "--th", "1", "--hh", "2", "-m", "cu"}, SizingCase::Strip},
        {{"--rh", "1", "--ih", "1", "--dh", "1", "-m", "cu"}, SizingCase::DiameterGiven},
        {{"--rh", "1", "--ih", "1", "--wh", "3", "--hh", "1", "--ro", "0.02"}, SizingCase::WidthGiven},
    };
    for (const Row& row : rows) EXPECT_EQ(caseFor(parse(row.args).inputs), row.sizingCase);
}

TEST(CliOptions, UsageErrorsNameTheOptionAndTheProblem) {
    struct Row {
        Args args;
        const char* message;
    };
    const std::vector<Row> rows = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--rh"}, "--rh: a value is missing"},
        {{"-m"}, "-m: a value is missing"},
        {{"--version=2"}, "--version: takes no value"},
        {{"--re", "1"}, "ambiguous option '--re' (--resistance, --resistivity)"},
        {{"--rh", "abc"}, "--rh: 'abc' is not a number (Redo from start)"},
        // A comma separates the values of a list; one before a 0 and a digit, or one
        // between two whole numbers alone, is a decimal comma.
        {{"--current", "1,05"}, "--current: '1,05' is not a number: the decimal point is '.'"},
        {{"--rh", "0,001"}, "--rh: '0,001' is not a number: the decimal point is '.'"},
        {{"--rh", "0,5"},
         "--rh: '0,5' is not a number: the decimal point is '.' (for a list of 0 and 5, write '0, 5' or 0.0,5)"},
        {{"--ih", "-"}, "--ih: '-' is not a number: it has no digit"},
        {{"--ih", "16777216:16777220:1"},
         "--ih: '16777216:16777220:1': the step is finer than the singles near 16777216 (points would repeat)"},
        {{"--current", "1,5,"}, "--current: the value is empty"},
        {{"--ih", "5:20:0"}, "--ih: '5:20:0': the step is 0"},
        {{"--ih", "20:5:5"}, "--ih: '20:5:5': a step of 5 never goes from 20 to 5"},
        {{"--ih", "0:1E7:1"}, "--ih: '0:1E7:1' has more than 1000000 values"},
        {{"--ih", "1:1000:1", "--th", "1:1001:1", "--rh", "1", "-m", "cu"},
         "the lists and ranges give more than 1000000 rows"},
        {{"--ih", "5,10,20", "--batch", "x.csv"}, "--ih: a list or a range cannot be used with --batch"},
        {{"--ih", "5, 10", "--rh", "1", "--th", "1", "-m", "cu", "--format", "text"},
         "--format text cannot be used with a list or a range (csv or json)"},
        {{"--drop", "75", "--rh", "1"}, "--drop cannot be used together with --resistance"},
        {{"--meter", "1,2", "--rh", "1"}, "--meter cannot be used together with --resistance"},
        {{"--drop", "75", "--meter", "1,2"}, "--meter cannot be used together with --drop"},
        {{"--meter", "1,2", "--drop", "75"}, "--drop cannot be used together with --meter"},
        {{"--drop", "75", "--drop", "60"}, "--drop: given more than once"},
        {{"--drop", "75mA"}, "--drop: '75mA' is not a number (Redo from start)"},
        {{"--drop", "60mV,75mV"}, "--drop: '60mV,75mV': the unit goes once, at the end: '60, 75mV'"},
        {{"--meter", "0,05"},
         "--meter: '0,05' is not IM,RM, the full-scale current and the resistance of the meter (the decimal point is '.')"},
        {{"--drop", "75", "--th", "50", "-m", "cu"}, "missing --current (--ih): the resistance from --drop needs it"},
        {{"--meter", "1,2", "--th", "50", "-m", "cu"}, "missing --current (--ih): the resistance from --meter needs it"},
        {{"--meter", "10,2", "--ih", "10", "--th", "50", "-m", "cu"},
         "--meter: the current of 10 A does not exceed the meter's full-scale current of 10 A"},
        {{"--drop", "75", "--ih", "10", "-m", "cu"}, "missing --overheating (--th): the round-wire design needs it"},
        {{"--keep", "id"}, "--keep needs --batch"},
        {{"--batch", "x.csv", "--keep", "id,", "--th", "1"}, "--keep: a column name is empty"},
        {{"--batch", "x.csv", "--keep", "id,ID"}, "--keep: 'ID' is named twice"},
        {{"--batch", "x.csv", "--keep", "id", "--keep", "name"}, "--keep: given more than once"},
        {{"--batch", "x.csv", "--keep", "Case"}, "--keep: 'Case' is a column of the output already"},
        {{"--batch", "x.csv", "--keep", "current"}, "--keep: 'current' is a column of the output already"},
        {{"--batch", "x.csv", "--wire", "awg", "--keep", "standard_wire_name"},
         "--keep: 'standard_wire_name' is a column of the output already"},
        {{"--th", "1E39"}, "--th: '1E39' is beyond the single-precision range, about 3.4E+38 (Overflow)"},
        {{"--ih", "40000%"}, "--ih: '40000%' does not fit its type mark (Type mismatch)"},
        {{"-m", "CU"}, "-m/--material: unknown material 'CU' (cu, al, st, ni, pr, manganin or constantan, in lower case)"},
        {{"--format", "xml"}, "--format: unknown format 'xml' (text, json or csv)"},
        {{"--wire", "swg"}, "--wire: unknown series 'swg' (awg or r20)"},
        {{"--rh", "1", "--resistance", "2"}, "--resistance: given more than once"},
        {{"--rh", "1", "stray"}, "unexpected argument 'stray'"},
        {{"--dh", "1", "--hh", "1"}, "--diameter cannot be used together with --thickness"},
        {{"--dh", "1", "--wh", "1"}, "--diameter cannot be used together with --width"},
        {{"--th", "1", "--dh", "1"}, "--overheating cannot be used together with --diameter"},
        {{"--th", "1", "--wh", "1"}, "--overheating cannot be used together with --width"},
        {{"-m", "cu", "--ro", "1"}, "--material cannot be used together with --resistivity"},
        {{"-m", "cu", "--tempco", "1"}, "--material cannot be used together with --tempco"},
        {{"-m", "manganin", "--density", "8"}, "--material cannot be used together with --density"},
        {{"--density", "heavy"}, "--density: 'heavy' is not a number (Redo from start)"},
        {{"--density", "1", "--density", "2"}, "--density: given more than once"},
        {{"--list-wires"}, "--list-wires: a value is missing"},
        {{"--list-wires", "swg"}, "--list-wires: unknown series 'swg' (awg or r20)"},
        {{"--list"}, "ambiguous option '--list' (--list-materials, --list-wires, --list-columns)"},
        {{"--list-columns", "--list-materials"}, "--list-columns cannot be used together with --list-materials"},
        {{"--list-materials", "--list-materials"}, "--list-materials: given more than once"},
        {{"--list-materials", "--list-wires", "awg"}, "--list-materials cannot be used together with --list-wires"},
        {{"--rh", "1", "--list-materials"}, "--list-materials cannot be used together with --rh"},
        {{"--list-wires", "r20", "-m", "cu"}, "--list-wires cannot be used together with -m"},
        {{"--list-materials", "--batch", "x.csv"}, "--list-materials cannot be used together with --batch"},
        {{"--ih", "1", "--th", "1", "-m", "cu"}, "missing --resistance (--rh): the round-wire design needs it"},
        {{"--rh", "1", "--th", "1", "-m", "cu"}, "missing --current (--ih): the round-wire design needs it"},
        {{"--rh", "1", "--ih", "1", "--hh", "1", "-m", "cu"}, "missing --overheating (--th): the strip design needs it"},
        {{"--rh", "1", "--ih", "1", "--wh", "1", "-m", "cu"},
         "missing --thickness (--hh): the calculation from a width needs it"},
        {{"--rh", "1", "--ih", "1", "--dh", "1"},
         "missing --material, or --resistivity (--ro) for a material of one's own: the calculation from a diameter needs it"},
        {{"--rh", "1", "--ih", "1", "--dh", "1", "-m", "cu", "--wire", "awg"},
         "--wire needs a round-wire design (an overheating, no diameter or width, a thickness of 0 or none), not the "
         "calculation from a diameter"},
        {{"--rh", "1", "--ih", "1", "--th", "1", "--hh", "1", "-m", "cu", "--wire", "r20"},
         "--wire needs a round-wire design (an overheating, no diameter or width, a thickness of 0 or none), not the "
         "strip design"},
        {{"--batch", "x.csv", "--format", "text"}, "--format text cannot be used with --batch (csv or json)"},
        // --csv-safe guards a CSV only: with any other output it would promise what it does not do.
        {{"--rh", "1", "--ih", "1", "--th", "1", "-m", "cu", "--csv-safe"},
         "--csv-safe needs CSV output (--format csv; --batch and the ranges write CSV unless --format json)"},
        {{"--batch", "x.csv", "--format", "json", "--csv-safe"},
         "--csv-safe needs CSV output (--format csv; --batch and the ranges write CSV unless --format json)"},
        {{"--rh", "1", "--ih", "1,2,3", "--th", "1", "-m", "cu", "--format", "json", "--csv-safe"},
         "--csv-safe needs CSV output (--format csv; --batch and the ranges write CSV unless --format json)"},
        {{"--csv-safe", "--list-materials"}, "--list-materials cannot be used together with --csv-safe"},
        {{"--batch", "x.csv", "--dh", "1", "--th", "1"}, "--overheating cannot be used together with --diameter"},
        // An empty value is no 0 here, whatever the option.
        {{"--rh", ""}, "--rh: the value is empty"},
        {{"--resistance="}, "--resistance: the value is empty"},
        {{"--tempco", " \t"}, "--tempco: the value is empty"},
        {{"-m", ""}, "-m: the value is empty"},
        {{"--format", ""}, "--format: the value is empty"},
        {{"--wire="}, "--wire: the value is empty"},
        {{"--batch", ""}, "--batch: the file name is empty (- reads standard input)"},
        // Every option once: a long name and its code, -m and --material,
        // -h and --help are one option each.
        {{"--format", "csv", "--format", "json"}, "--format: given more than once"},
        {{"--wire", "awg", "--wire", "awg"}, "--wire: given more than once"},
        {{"--batch", "a.csv", "--batch", "b.csv"}, "--batch: given more than once"},
        {{"-m", "cu", "--material", "cu"}, "--material: given more than once"},
        {{"--material", "cu", "-mal"}, "-m: given more than once"},
        {{"--ih", "1", "--current", "1"}, "--current: given more than once"},
        {{"--help", "-h"}, "-h: given more than once"},
        {{"--version", "--vers"}, "--version: given more than once"},
        // A misspelt name gets the nearest ones, a swap of two letters being
        // one edit; none when nothing is near.
        {{"--frmat", "json"}, "unknown option '--frmat'; did you mean '--format'?"},
        {{"--fromat", "json"}, "unknown option '--fromat'; did you mean '--format'?"},
        {{"--overheat1ng", "1"}, "unknown option '--overheat1ng'; did you mean '--overheating'?"},
        {{"--resistence=1"}, "unknown option '--resistence'; did you mean '--resistance'?"},
        {{"--Wire", "awg"}, "unknown option '--Wire'; did you mean '--wire'?"},
        {{"--dhh", "1"}, "unknown option '--dhh'; did you mean '--hh' or '--dh'?"},
        {{"--rx", "1"}, "unknown option '--rx'; did you mean '--rh' or '--ro'?"},
        {{"--xx", "1"}, "unknown option '--xx'"},
        {{"--voltage", "1"}, "unknown option '--voltage'"},
        {{"--formatting", "json"}, "unknown option '--formatting'"},
        // One dash before a whole name or code: the long option it names.
        {{"-rh", "0.001"}, "unknown option '-rh'; did you mean '--rh'?"},
        {{"-hh", "1"}, "unknown option '-hh'; did you mean '--hh'?"},
        {{"-ih=10"}, "unknown option '-ih'; did you mean '--ih'?"},
        {{"-material", "cu"}, "unknown option '-material'; did you mean '--material'?"},
        {{"-TH", "50"}, "unknown option '-TH'; did you mean '--th'?"},
        {{"-help"}, "unknown option '-help'; did you mean '--help'?"},
        {{"--rh", "1", "-tempco", "1"}, "unknown option '-tempco'; did you mean '--tempco'?"},
        {{"-x"}, "unknown option '-x'"},
        {{"-mxx"}, "-m/--material: unknown material 'xx' (cu, al, st, ni, pr, manganin or constantan, in lower case)"},
        {{"stray", "--frobnicate"}, "unexpected argument 'stray'"},
    };
    for (const Row& row : rows) {
        std::string joined;
        for (const char* arg : row.args) joined += std::string(arg) + " ";
        EXPECT_EQ(usageErrorOf(row.args), row.message) << joined;
    }
}

TEST(CliOptions, ValuesThatLookLikeOptionsAreValues) {
    // Only an argument getopt is about to read as an option is taken for a
    // misspelt one: a value after its option is a value, a cluster is a
    // cluster.
    const CommandLine cluster = parse({"--rh", "1", "--ih", "1", "--th", "1", "-mcu"});
    EXPECT_EQ(cluster.inputs.material, "cu");
    const CommandLine helpCluster = parse({"-hmcu"});
    EXPECT_TRUE(helpCluster.help);
    EXPECT_EQ(helpCluster.inputs.material, "cu");
    EXPECT_EQ(usageErrorOf({"-m", "-rh"}),
              "-m/--material: unknown material '-rh' (cu, al, st, ni, pr, manganin or constantan, in lower case)");
    EXPECT_EQ(usageErrorOf({"--batch", "-hh", "--batch", "x"}), "--batch: given more than once");
}

TEST(CliOptions, SweepsKeepTheirOrderAndTheirFirstValueStandsForThemInTheChecks) {
    const CommandLine line = parse({"--th", "40:60:10", "--rh", "0.001", "--ih", "5, 10", "-m", "cu"});
    ASSERT_EQ(line.sweeps.size(), 2u);
    EXPECT_EQ(line.sweeps[0].input, Input::Overheating);
    EXPECT_EQ(line.sweeps[0].values, (std::vector<float>{40.0f, 50.0f, 60.0f}));
    EXPECT_EQ(line.sweeps[1].input, Input::Current);
    EXPECT_EQ(line.sweeps[1].values, (std::vector<float>{5.0f, 10.0f}));
    EXPECT_EQ(line.inputs[Input::Overheating], 40.0f);
    EXPECT_EQ(line.inputs[Input::Resistance], 0.001f);
    EXPECT_EQ(line.format, OutputFormat::Csv);  // rows, as a batch writes them
    EXPECT_EQ(parse({"--ih", "5:5:1", "--rh", "1", "--th", "1", "-m", "cu", "--format", "json"}).format, OutputFormat::Json);
    EXPECT_TRUE(parse({"--ih", "5", "--rh", "1", "--th", "1", "-m", "cu"}).sweeps.empty());
    // A swept thickness may change the case, so each row checks its wire.
    EXPECT_EQ(parse({"--rh", "1", "--ih", "1", "--th", "1", "--hh", "0,1,2", "-m", "cu", "--wire", "awg"}).sweeps.size(), 1u);
}

TEST(CliOptions, TheDropAndTheMeterStandInForTheResistance) {
    const CommandLine drop = parse({"--drop", "0.075V", "--ih", "50", "--th", "50", "-m", "cu"});
    ASSERT_TRUE(drop.resistanceSource);
    const auto* voltage = std::get_if<VoltageDrop>(&*drop.resistanceSource);
    ASSERT_NE(voltage, nullptr);
    EXPECT_EQ(voltage->value, 0.075f);
    EXPECT_TRUE(voltage->volts);
    EXPECT_FALSE(drop.inputs.has(Input::Resistance));
    EXPECT_TRUE(drop.sweeps.empty());

    const CommandLine swept = parse({"--drop", "60, 75mV", "--ih", "50", "--th", "50", "-m", "cu"});
    ASSERT_EQ(swept.sweeps.size(), 1u);
    EXPECT_FALSE(swept.sweeps[0].input);
    EXPECT_EQ(swept.sweeps[0].values, (std::vector<float>{60.0f, 75.0f}));

    const CommandLine meter = parse({"--meter", "0.001,100", "--ih", "1", "--th", "50", "-m", "cu"});
    const auto* range = std::get_if<MeterRange>(&*meter.resistanceSource);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->current, 0.001f);
    EXPECT_EQ(range->resistance, 100.0f);
    // With a swept current each row says whether it exceeds the meter's.
    EXPECT_EQ(parse({"--meter", "5,1", "--ih", "1:10:1", "--th", "50", "-m", "cu"}).sweeps.size(), 1u);
    // A batch's rows bring their currents.
    EXPECT_TRUE(parse({"--meter", "5,1", "--batch", "x.csv"}).resistanceSource);
}

TEST(CliOptions, KeptColumnsInTheirOrder) {
    EXPECT_EQ(parse({"--batch", "x.csv", "--keep", " id ,Name,rh"}).keep, (std::vector<std::string>{"id", "Name", "rh"}));
}

TEST(CliOptions, CsvSafeGoesWithEveryCsvOutput) {
    const Args lines[] = {
        {"--batch", "x.csv", "--csv-safe"},
        {"--batch", "x.csv", "--format", "csv", "--csv-safe"},
        {"--rh", "1", "--ih", "1", "--th", "1", "-m", "cu", "--format", "csv", "--csv-safe"},
        {"--rh", "1", "--ih", "1,2,3", "--th", "1", "-m", "cu", "--csv-safe"},
    };
    for (const Args& args : lines) EXPECT_TRUE(parse(args).csvSafe) << args.front();
    EXPECT_FALSE(parse({"--batch", "x.csv"}).csvSafe);
}

TEST(CliOptions, BatchNeedsNoInputsAndDefaultsToCsv) {
    const CommandLine line = parse({"--batch", "-", "--th", "50"});
    EXPECT_EQ(line.batchFile, "-");
    EXPECT_EQ(line.format, OutputFormat::Csv);
    EXPECT_EQ(parse({"--batch", "-", "--format", "json"}).format, OutputFormat::Json);
}

TEST(CliOptions, DensityAndTheAlloysAreInputsLikeTheOthers) {
    const CommandLine own = parse({"--rh", "1", "--ih", "1", "--th", "1", "--ro", "0.43", "--density", "8.4"});
    EXPECT_EQ(own.inputs[Input::Density], 8.4f);
    for (const char* alloy : {"manganin", "constantan"})
        EXPECT_EQ(parse({"--rh", "1", "--ih", "1", "--th", "1", "-m", alloy}).inputs.material, alloy);
}

TEST(CliOptions, ListsTakeOnlyAFormat) {
    struct Row {
        Args args;
        ListRequest list;
        WireSeries series;
        OutputFormat format;
    };
    const std::vector<Row> rows = {
        {{"--list-materials"}, ListRequest::Materials, WireSeries::Awg, OutputFormat::Text},
        {{"--list-materials", "--format", "csv"}, ListRequest::Materials, WireSeries::Awg, OutputFormat::Csv},
        {{"--format", "json", "--list-wires", "r20"}, ListRequest::Wires, WireSeries::R20, OutputFormat::Json},
        {{"--list-wires=awg"}, ListRequest::Wires, WireSeries::Awg, OutputFormat::Text},
        {{"--list-columns", "--format", "json"}, ListRequest::Columns, WireSeries::Awg, OutputFormat::Json},
    };
    for (const Row& row : rows) {
        const CommandLine line = parse(row.args);
        ASSERT_TRUE(line.list.has_value()) << row.args.front();
        EXPECT_EQ(*line.list, row.list);
        if (row.list == ListRequest::Wires) {
            EXPECT_EQ(line.listSeries, row.series);
        }
        EXPECT_EQ(line.format, row.format);
    }
}

TEST(CliOptions, HelpAndVersionNeedNothingElse) {
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"-h"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
    const std::string usage = usageText();
    for (const char* word : {"--resistance", "--rh", "--tempco", "--density", "--format", "--batch", "--wire", "--drop",
                             "--meter", "--keep", "START:STOP:STEP", "cu", "pr", "manganin", "constantan",
                             "--list-materials", "--list-wires", "Exit status", "Examples"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

// Characters, not bytes: a UTF-8 continuation byte adds no column.
std::size_t columns(std::string_view line) {
    std::size_t count = 0;
    for (const char c : line)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

TEST(CliOptions, HelpFitsAnEightyColumnTerminal) {
    // 79 columns: a line of 80 wraps on many terminals, leaving an empty row.
    const std::string usage = usageText();
    ASSERT_FALSE(usage.empty());
    EXPECT_EQ(usage.back(), '\n');
    std::size_t start = 0;
    int number = 1;
    while (start < usage.size()) {
        const std::size_t end = usage.find('\n', start);
        const std::string_view line = std::string_view(usage).substr(start, end - start);
        EXPECT_LE(columns(line), 79U) << "line " << number << ": " << line;
        EXPECT_EQ(line.find('\t'), std::string_view::npos) << "line " << number << " has a tab";
        start = end + 1;
        ++number;
    }
    EXPECT_TRUE(usage.ends_with("\nFull documentation: man shuntcalc\n"));
}

TEST(CliOptions, VersionGivesCopyrightAndLicence) {
    const std::string version = versionText();
    EXPECT_TRUE(version.starts_with(std::string("shuntcalc ") + SHUNTCALC_VERSION + "\nCopyright (c) "));
    EXPECT_NE(version.find("\nLicense MIT: <https://opensource.org/licenses/MIT>.\n"), std::string::npos);
    EXPECT_NE(version.find("There is NO WARRANTY"), std::string::npos);
    EXPECT_EQ(version.back(), '\n');
}

}  // namespace
}  // namespace shuntcalc::cli
