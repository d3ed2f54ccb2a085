// Input quoted in messages: shown as it is, except control characters (of
// any kind a terminal could act on), invisible format characters (a bidi
// override reverses what follows it) and backslashes, which are escaped, and
// cut short after 40 bytes of the shown text, never inside a character or
// an escape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/reading/text_helpers.h"
#include "cli/reading/value_reading.h"

namespace shuntcalc::cli {
namespace {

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
