// The command line as a user types it: every option under its long name and
// its code, values read as the prompts read them, and each usage error as
// one line that names the option and the problem.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/case_selection.h"
#include "cli/options.h"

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
        // A comma separates the values of a list; one before a 0 and a digit is a decimal comma.
        {{"--current", "1,05"}, "--current: '1,05' is not a number: the decimal point is '.'"},
        {{"--rh", "0,001"}, "--rh: '0,001' is not a number: the decimal point is '.'"},
        {{"--current", "1,5,"}, "--current: the value is empty"},
        {{"--ih", "5:20:0"}, "--ih: '5:20:0': the step is 0"},
        {{"--ih", "20:5:5"}, "--ih: '20:5:5': a step of 5 never goes from 20 to 5"},
        {{"--ih", "0:1E7:1"}, "--ih: '0:1E7:1' has more than 1000000 values"},
        {{"--ih", "1:1000:1", "--th", "1:1001:1", "--rh", "1", "-m", "cu"},
         "the lists and ranges give more than 1000000 rows"},
        {{"--ih", "5,10", "--batch", "x.csv"}, "--ih: a list or a range cannot be used with --batch"},
        {{"--ih", "5,10", "--rh", "1", "--th", "1", "-m", "cu", "--format", "text"},
         "--format text cannot be used with a list or a range (csv or json)"},
        {{"--drop", "75", "--rh", "1"}, "--drop cannot be used together with --resistance"},
        {{"--meter", "1,2", "--rh", "1"}, "--meter cannot be used together with --resistance"},
        {{"--drop", "75", "--meter", "1,2"}, "--meter cannot be used together with --drop"},
        {{"--meter", "1,2", "--drop", "75"}, "--drop cannot be used together with --meter"},
        {{"--drop", "75", "--drop", "60"}, "--drop: given more than once"},
        {{"--drop", "75mv"}, "--drop: '75mv' is not a number (Redo from start)"},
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
        {{"-m", "CU"}, "-m/--material: unknown material 'CU' (cu, al, st, ni or pr, in lower case)"},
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
        {{"--batch", "x.csv", "--dh", "1", "--th", "1"}, "--overheating cannot be used together with --diameter"},
    };
    for (const Row& row : rows) {
        std::string joined;
        for (const char* arg : row.args) joined += std::string(arg) + " ";
        EXPECT_EQ(usageErrorOf(row.args), row.message) << joined;
    }
}

TEST(CliOptions, SweepsKeepTheirOrderAndTheirFirstValueStandsForThemInTheChecks) {
    const CommandLine line = parse({"--th", "40:60:10", "--rh", "0.001", "--ih", "5,10", "-m", "cu"});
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
    EXPECT_EQ(parse({"--rh", "1", "--ih", "1", "--th", "1", "--hh", "0,1", "-m", "cu", "--wire", "awg"}).sweeps.size(), 1u);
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

    const CommandLine swept = parse({"--drop", "60,75mV", "--ih", "50", "--th", "50", "-m", "cu"});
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

TEST(CliOptions, BatchNeedsNoInputsAndDefaultsToCsv) {
    const CommandLine line = parse({"--batch", "-", "--th", "50"});
    EXPECT_EQ(line.batchFile, "-");
    EXPECT_EQ(line.format, OutputFormat::Csv);
    EXPECT_EQ(parse({"--batch", "-", "--format", "json"}).format, OutputFormat::Json);
}

TEST(CliOptions, HelpAndVersionNeedNothingElse) {
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"-h"}).help);
    EXPECT_TRUE(parse({"--version"}).version);
    const std::string usage = usageText();
    for (const char* word : {"--resistance", "--rh", "--tempco", "--format", "--batch", "--wire", "--drop", "--meter",
                             "--keep", "START:STOP:STEP", "cu", "pr",
                             "Exit status", "Examples"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace shuntcalc::cli
