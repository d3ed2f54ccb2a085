// Values of the command line and of batch cells: a number needs a digit of
// its own radix, though the prompt takes a line without one as 0. Input
// quoted in messages: shown as it is, except control characters (of any
// kind a terminal could act on), invisible format characters (a bidi
// override reverses what follows it) and backslashes, which are escaped,
// and cut short after 40 bytes of the shown text, never inside a character
// or an escape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli/reading/text_helpers.h"
#include "cli/reading/value_reading.h"

namespace shuntcalc::cli {
namespace {

TEST(ValueReading, AValueNeedsADigit) {
    struct Row {
        const char* text;
        float value;
        const char* problem;
    };
    const std::vector<Row> rows = {
        {"-", 0.0f, "current: '-' is not a number: it has no digit"},
        {"+", 0.0f, "current: '+' is not a number: it has no digit"},
        {".", 0.0f, "current: '.' is not a number: it has no digit"},
        {"-.", 0.0f, "current: '-.' is not a number: it has no digit"},
        {"&", 0.0f, "current: '&' is not a number: it has no digit"},
        {"&H", 0.0f, "current: '&H' is not a number: it has no digit"},
        {"-&h", 0.0f, "current: '-&h' is not a number: it has no digit"},
        {"&O", 0.0f, "current: '&O' is not a number: it has no digit"},
        {"#", 0.0f, "current: '#' is not a number: it has no digit"},
        {"-%", 0.0f, "current: '-%' is not a number: it has no digit"},
        // A digit anywhere in the number, of its own radix, makes it one.
        {"-0", -0.0f, ""},
        {".5", 0.5f, ""},
        {"5.", 5.0f, ""},
        {"1E", 1.0f, ""},
        {"&HF", 15.0f, ""},
        {"&hA", 10.0f, ""},
        {"&7", 7.0f, ""},
        {"0%", 0.0f, ""},
        // What is no number for another reason keeps its reason.
        {"E5", 0.0f, "current: 'E5' is not a number (Redo from start)"},
        {"&H9G", 0.0f, "current: '&H9G' is not a number (Redo from start)"},
        {"-x", 0.0f, "current: '-x' is not a number (Redo from start)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const ValueReading reading = readValue(row.text, "current");
        EXPECT_EQ(reading.problem, row.problem);
        if (reading.problem.empty()) {
            EXPECT_EQ(reading.value, row.value);
            EXPECT_EQ(std::signbit(reading.value), std::signbit(row.value));
        }
    }
}

TEST(ValueReading, QuotedInputShowsControlCharactersEscaped) {
    struct Row {
        const char* name;
        std::string input;
        std::string shown;
    };
    const std::vector<Row> rows = {
        {"plain", "1.5e3", "1.5e3"},
        {"Cyrillic", "Медь", "Медь"},
        {"Esc of a title sequence", "\x1b]0;TITLE\x07", "\\033]0;TITLE\\007"},
        {"CR, LF and tab", "5\r\n\t", "5\\r\\n\\t"},
        {"NUL, DEL and other C0", std::string("a\0b\x7f\x01", 5), "a\\000b\\177\\001"},
        {"backslash", "a\\033", "a\\\\033"},
        {"C1 in UTF-8", "\xc2\x9b" "2J", "\\302\\2332J"},
        {"no-break space is no control", "\xc2\xa0", "\xc2\xa0"},
        {"a C1 byte of an 8-bit charset", "\x9b" "1", "\\2331"},
        {"a letter byte of an 8-bit charset", "\xcd\xc5\xc4\xd8", "\xcd\xc5\xc4\xd8"},
        // Invisible format characters, byte by byte as C1 in UTF-8 is.
        {"right-to-left override", "invoice\u202eslx.csv", "invoice\\342\\200\\256slx.csv"},
        {"bidi isolate and its end", "\u2067a\u2069", "\\342\\201\\247a\\342\\201\\251"},
        {"zero width space, RLM, BOM", "\u200b\u200f\ufeff", "\\342\\200\\213\\342\\200\\217\\357\\273\\277"},
        {"soft hyphen and Arabic letter mark", "\u00ad\u061c", "\\302\\255\\330\\234"},
        {"invisible plus and a tag character", "\u2064\U000E0041", "\\342\\201\\244\\363\\240\\201\\201"},
        {"visible neighbours stay", "\u00ae\u2010\u2030\u2070\ufefe", "\u00ae\u2010\u2030\u2070\ufefe"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(escaped(row.input), row.shown);
        EXPECT_EQ(printable(row.input), row.shown);
    }
}

TEST(ValueReading, LongQuotesAreCutBetweenCharactersAndEscapes) {
    struct Row {
        const char* name;
        std::string input;
        std::string printable;
    };
    const std::vector<Row> rows = {
        {"40 bytes stay whole", std::string(40, '1'), std::string(40, '1')},
        {"41 bytes are cut", std::string(41, '1'), std::string(40, '1') + "..."},
        {"not inside a character", std::string(39, '1') + "ОмОм", std::string(39, '1') + "..."},
        {"not inside an escape", std::string(38, '1') + "\x1b" "2", std::string(38, '1') + "..."},
        {"an escape that fits", std::string(35, '1') + "\x1b" "2", std::string(35, '1') + "\\0332"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(printable(row.input), row.printable);
        EXPECT_EQ(escaped(row.input).find("..."), std::string::npos) << "escaped() never cuts";
    }
}

}  // namespace
}  // namespace shuntcalc::cli
