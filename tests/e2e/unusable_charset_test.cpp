// A locale whose character set the program cannot work in (UTF-7, UTF-16,
// ISO-2022-*): the program says so and ends before it touches the terminal,
// instead of starting with a keyboard whose Esc never arrives.
#include <termios.h>

#include <gtest/gtest.h>

#include <string>

#include "support/vterm_session.h"

namespace shuntcalc::testing {
namespace {

TEST(UnusableCharset, EndsWithAMessageAndLeavesTheTerminalAlone) {
    // Not installed here: the locale's name alone tells the character set.
    for (const std::string charset : {"UTF-7", "UTF-16", "ISO-2022-JP"}) {
        SCOPED_TRACE(charset);
        VtermSession session({SHUNTCALC_BIN_DIR "/shuntcalc"}, 25, 80, {"LANG=ja_JP." + charset});
        termios before{};
        ASSERT_EQ(::tcgetattr(session.masterFd(), &before), 0);
        EXPECT_EQ(session.waitExit(), 1);
        const std::string& output = session.rawOutput();  // standard error is the terminal too
        EXPECT_NE(output.find("character set " + charset + " cannot be used"), std::string::npos) << output;
        EXPECT_NE(output.find("UTF-8, KOI8-R, CP866 or ISO-8859-5"), std::string::npos) << output;
        EXPECT_EQ(output.find('\x1b'), std::string::npos) << "the terminal got control sequences";
        termios after{};
        ASSERT_EQ(::tcgetattr(session.masterFd(), &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
    }
}

}  // namespace
}  // namespace shuntcalc::testing
