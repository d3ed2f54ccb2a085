// After a signal the shell writes "Terminated" and its prompt where the
// program leaves the cursor: that must be a fresh line below the last text
// of the screen, not the row of a prompt the program was waiting at.
#include <poll.h>
#include <signal.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/vterm_session.h"

namespace shuntcalc::testing {
namespace {

int lastTextRow(const std::vector<std::string>& rows) {
    for (int r = static_cast<int>(rows.size()); r >= 1; --r)
        if (!rows[static_cast<std::size_t>(r - 1)].empty()) return r;
    return 0;
}

TEST(SignalHandBack, TheShellGoesOnBelowTheLastTextAndOverwritesNothing) {
    const std::string shuntcalc = SHUNTCALC_BIN_DIR "/shuntcalc";
    struct Case {
        const char* what;
        std::string program;
        std::vector<std::string> args;
        int rows;
        std::function<void(VtermSession&)> reach;  // brings the program where the signal finds it
    };
    auto answer = [](VtermSession& s, const char* text) {
        s.send(text);
        s.settle(40);
    };
    const Case cases[] = {
        {"typing at the first prompt", shuntcalc, {}, 25,
         [&](VtermSession& s) {
             ASSERT_TRUE(s.waitForText("Ом = "));
             answer(s, "12");
         }},
        {"typing at an edit prompt below the results and the menu", shuntcalc, {}, 25,
         [&](VtermSession& s) {
             ASSERT_TRUE(s.waitForText("Ом = "));
             for (const char* line : {"0.001\r", "10\r", "50\r", "0\r"}) answer(s, line);
             ASSERT_TRUE(s.waitForText("(pr)"));
             s.send("cu");
             ASSERT_TRUE(s.waitForText("ESC"));
             s.settle(60);
             for (const char* key : {"r", "h"}) answer(s, key);
             ASSERT_TRUE(s.waitForText("Ом = ", 3000));
             answer(s, "12");
         }},
        {"text down to the window's last row, which scrolls", SHUNTCALC_BIN_DIR "/console_driver", {"fill"}, 24,
         [&](VtermSession& s) { ASSERT_TRUE(s.waitForText("строка 24")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> argv = {c.program};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        VtermSession session(argv, c.rows, 80, {"SHUNTCALC_ESC_DELAY=20"});
        c.reach(session);
        if (::testing::Test::HasFatalFailure()) return;
        session.settle(60);
        const std::vector<std::string> before = session.rows();
        const int text = lastTextRow(before);
        ASSERT_GT(text, 0);

        ASSERT_EQ(::kill(session.pid(), SIGTERM), 0);
        ASSERT_EQ(session.waitExit(), -SIGTERM);
        EXPECT_EQ(session.cursorCol(), 1);
        EXPECT_EQ(session.cursorRow(), std::min(text + 1, c.rows)) << "not the line below the last text";
        // Every row of text is still there, one row higher where the window scrolled.
        const int scrolled = text + 1 - session.cursorRow();
        const std::vector<std::string> after = session.rows();
        for (int r = 1 + scrolled; r <= text; ++r)
            EXPECT_EQ(after[static_cast<std::size_t>(r - 1 - scrolled)], before[static_cast<std::size_t>(r - 1)]) << "row " << r;
        EXPECT_TRUE(session.cursorVisible());
    }
}

// Killed while it waits for the terminal's answer to its start-up question,
// before it has drawn anything, the program leaves the cursor where the
// shell had it: below the shell's own lines, not in the top-left corner.
TEST(SignalHandBack, BeforeAnythingIsDrawnTheCursorStaysWhereTheShellLeftIt) {
    VtermSession session({"/bin/sh", "-c", "printf 'one\\ntwo\\nthree\\n'; exec \"$0\"", SHUNTCALC_BIN_DIR "/shuntcalc"});
    // Raw mode is on once the question has gone out or is about to; the
    // emulator answers it only when the program's output is read, which this
    // loop does not do.
    bool raw = false;
    for (int i = 0; i < 1000 && !raw; ++i) {
        termios modes{};
        ::tcgetattr(session.masterFd(), &modes);
        raw = (modes.c_lflag & (ECHO | ICANON)) == 0;
        if (!raw) ::poll(nullptr, 0, 5);
    }
    ASSERT_TRUE(raw);
    ASSERT_EQ(::kill(session.pid(), SIGTERM), 0);
    ASSERT_EQ(session.waitExit(), -SIGTERM);
    EXPECT_EQ(session.row(1), "one");
    EXPECT_EQ(session.row(3), "three");
    EXPECT_EQ(session.cursorRow(), 4);
    // The emulator answers the question when it reads it, which may be after
    // the hand-back: the terminal, cooked again, then echoes the answer
    // (as ^[[?1;2c) from where the cursor was left, column 1.
    const std::string echoed = session.row(4);
    EXPECT_TRUE(echoed.empty() || echoed.starts_with("^[[?")) << echoed;
    EXPECT_EQ(session.cursorCol(), 1 + static_cast<int>(echoed.size()));
    EXPECT_TRUE(session.cursorVisible());
}

}  // namespace
}  // namespace shuntcalc::testing
