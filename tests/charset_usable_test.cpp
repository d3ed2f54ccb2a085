// Which of the locale's character sets the program can work in: those in
// which ASCII bytes stand for themselves in any context. In the others a key
// such as Esc or Up would never reach the key decoder as its own bytes.
#include "console/ends/charset.h"

#include <gtest/gtest.h>

namespace shuntcalc {
namespace {

TEST(UsableCharset, AsciiMustStayAsciiWithNoShiftStates) {
    struct Case {
        const char* name;
        bool usable;
    };
    const Case cases[] = {
        // What Russian users' terminals speak, and other single- and multibyte
        // charsets that keep ASCII as it is.
        {"UTF-8", true}, {"utf8", true}, {"KOI8-R", true}, {"KOI8-U", true}, {"CP866", true},
        {"ISO-8859-5", true}, {"CP1251", true}, {"ISO-8859-1", true}, {"EUC-JP", true}, {"GB18030", true},
        // Stateful: shift sequences or shift bytes change what later bytes mean.
        {"UTF-7", false}, {"ISO-2022-JP", false}, {"ISO-2022-JP-2", false}, {"ISO-2022-KR", false},
        {"ISO-2022-CN-EXT", false},
        // Not one byte per ASCII character, or not ASCII at all.
        {"UTF-16", false}, {"UTF-16LE", false}, {"UTF-16BE", false}, {"UTF-32", false}, {"UCS-2", false},
        {"UCS-4", false}, {"EBCDIC-US", false}, {"IBM037", false},
        // Unknown to iconv: the program writes UTF-8 then, as for any such name.
        {"NO-SUCH-CHARSET", true},
    };
    for (const Case& c : cases) EXPECT_EQ(isUsableCharset(c.name), c.usable) << c.name;
}

}  // namespace
}  // namespace shuntcalc
