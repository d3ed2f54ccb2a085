// The numeric prompt end to end: prompt_driver on a pseudo-terminal, typed
// at through the terminal and watched through libvterm.
#include <gtest/gtest.h>

#include <string>

#include "support/vterm_session.h"

namespace shuntcalc::testing {
namespace {

const std::string kDriver = std::string(SHUNTCALC_BIN_DIR) + "/prompt_driver";
// As the terminal shows it: trailing blanks trimmed. Typing starts in column 28.
const std::string kPrompt = " Сопpотивление шунта, Ом =";
const std::string kPromptWithBlank = kPrompt + " ";

// Pumps the output until the row reads exactly `text`.
bool waitForRow(VtermSession& session, int row, const std::string& text, int timeoutMs = 3000) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (session.row(row) == text) return true;
        session.settle(20);
    }
    return session.row(row) == text;
}

TEST(Prompt, TypingAndBackspaceShowOnTheScreenAndTheNumberIsRead) {
    VtermSession session({kDriver});
    ASSERT_TRUE(waitForRow(session, 1, kPrompt)) << session.rawOutput();
    EXPECT_TRUE(session.cursorVisible());
    EXPECT_EQ(session.cursorCol(), 28);

    session.send("123");
    ASSERT_TRUE(waitForRow(session, 1, kPromptWithBlank + "123"));
    EXPECT_EQ(session.cursorCol(), 31);
    EXPECT_EQ(session.cell(1, 30).fg, 14);
    EXPECT_EQ(session.cell(1, 30).bg, 1);

    session.send("\x7f");  // Backspace as most terminals send it
    ASSERT_TRUE(waitForRow(session, 1, kPromptWithBlank + "12"));
    EXPECT_EQ(session.cursorCol(), 30);

    session.send("\x1b[D" "7\r");  // Left, overwrite the 2
    ASSERT_EQ(session.waitExit(), 0);
    EXPECT_EQ(session.row(1), kPromptWithBlank + "17");
    EXPECT_EQ(session.row(2), " 17");
}

TEST(Prompt, ABadLineIsRefusedWithRedoFromStart) {
    VtermSession session({kDriver});
    ASSERT_TRUE(waitForRow(session, 1, kPrompt));
    session.send("12abc\r");
    ASSERT_TRUE(session.waitForText("Redo from start"));
    ASSERT_TRUE(waitForRow(session, 4, kPrompt));
    EXPECT_EQ(session.row(1), kPromptWithBlank + "12abc");
    EXPECT_EQ(session.row(2), "");
    EXPECT_EQ(session.row(3), "Redo from start");
    EXPECT_EQ(session.cursorRow(), 4);
    EXPECT_EQ(session.cursorCol(), 28);

    session.send("1E39\r");
    ASSERT_TRUE(session.waitForText("Overflow"));
    ASSERT_TRUE(waitForRow(session, 8, kPrompt));
    EXPECT_EQ(session.row(6), "Overflow");
    EXPECT_EQ(session.row(7), "Redo from start");

    session.send("5\r");
    ASSERT_EQ(session.waitExit(), 0);
    EXPECT_EQ(session.row(9), " 5");
}

TEST(Prompt, CtrlCBreaksAndWaitsForAKeyBeforeItEnds) {
    VtermSession session({kDriver});
    ASSERT_TRUE(waitForRow(session, 1, kPrompt));
    session.send("12\x03");
    ASSERT_TRUE(session.waitForText("Hit any key to return to system"));
    session.settle();
    EXPECT_EQ(session.row(1), kPromptWithBlank + "12*Break*");
    EXPECT_EQ(session.row(2), "Hit any key to return to system");
    EXPECT_FALSE(session.cursorVisible());
    // Still waiting for the key (and past the short pause that drops keys
    // typed too early).
    EXPECT_EQ(session.waitExit(300), std::nullopt);

    session.send("k");
    ASSERT_EQ(session.waitExit(), 0);
    EXPECT_EQ(session.row(2), "Hit any key to return to system");
    EXPECT_EQ(session.row(3), "") << "the key is not shown";
    EXPECT_EQ(session.cursorRow(), 3);
    EXPECT_EQ(session.cursorCol(), 1);
}

TEST(Prompt, ALoneEscIsTakenAfterTheTimeoutAndErasesTheLine) {
    VtermSession session({kDriver}, 25, 80, {"SHUNTCALC_ESC_DELAY=20"});
    ASSERT_TRUE(waitForRow(session, 1, kPrompt));
    session.send("99");
    ASSERT_TRUE(waitForRow(session, 1, kPromptWithBlank + "99"));
    session.send("\x1b");
    ASSERT_TRUE(waitForRow(session, 1, kPrompt)) << "Esc alone erased the text";
    EXPECT_EQ(session.cursorCol(), 28);
    session.send("7\r");
    ASSERT_EQ(session.waitExit(), 0);
    EXPECT_EQ(session.row(2), " 7");
}

TEST(Prompt, CursorKeysArriveAsKeysNotAsText) {
    VtermSession session({kDriver});
    ASSERT_TRUE(waitForRow(session, 1, kPrompt));
    // 45, Home, Insert, 1, End, Right (a blank), Enter: 145 with a blank after.
    session.send("45" "\x1b[H" "\x1b[2~" "1" "\x1b[F" "\x1b[C" "\r");
    ASSERT_EQ(session.waitExit(), 0);
    EXPECT_EQ(session.row(1), kPromptWithBlank + "145");
    EXPECT_EQ(session.row(2), " 145");
}

}  // namespace
}  // namespace shuntcalc::testing
