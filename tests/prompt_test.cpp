// The numeric prompt: the prompt and the typed line on the screen, the
// numbers read, "Redo from start" with its messages, the cursor while it
// waits, and the break with its closing sequence.

#include "console/prompt/prompt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "console/screen/cp866.h"
#include "console/keyboard/keyboard.h"
#include "base/program_end.h"
#include "console/screen/screen.h"
#include "support/case_name.h"
#include "support/fake_terminal.h"
#include "support/typist_key_source.h"

namespace shuntcalc {
namespace {

using testing::RecordingDisplay;
using testing::rowText;
using testing::screenRows;
using testing::ScriptedKeySource;
using testing::TypistKeySource;

// 27 characters: typing starts in column 28.
const std::string kPrompt = " Сопpотивление шунта, Ом = ";
// Editing keys are fed in as the escape sequences a terminal sends, so these tests also depend on
// the keyboard code decoding them.
const std::string kRight = "\x1b[C";
const std::string kHome = "\x1b[H";
const std::string kInsert = "\x1b[2~";
const std::string kUp = "\x1b[A";

// Console and keyboard state lives outside the fixture, so it is reset before and after each test.
// The display and the key source are handed over by address and belong to the fixture; TearDown
// runs while both still exist.
class PromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetConsole();
        resetKeyboard();
        attachDisplay(&display);
        setTextMode();
        setColor(14, 1);
        clearScreen();
    }
    void TearDown() override {
        resetKeyboard();
        resetConsole();
    }

    // Keys from a pipe: each byte counts as pressed when the prompt waits.
    float promptFromPipe(const std::string& typed, const std::string& prompt = kPrompt) {
        // The script has to hold the Enter that ends the line, or the prompt runs out of input and
        // throws ProgramEnd. The prompt is converted to CP866 so that one byte fills one screen
        // cell.
        pipe.push(typed);
        attachKeySource(&pipe);
        return promptNumber(cp866(prompt));
    }

    // The whole screen: the given rows on top, every other row empty (rows
    // compared without trailing blanks).
    void expectScreen(std::vector<std::string> top, const std::string& context = "") {
        top.resize(25);
        // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
        // is erased.
        for (std::string& row : top) row.erase(row.find_last_not_of(' ') + 1);
        EXPECT_EQ(screenRows(currentFrame()), top) << context;
    }

    RecordingDisplay display;
    ScriptedKeySource pipe;
};

struct ValueCase {
    std::string typed;
    float value;
    std::string shown;  // the row as it stands after Enter
    // GoogleTest finds this by argument lookup; PrintToString escapes control bytes, so a failing
    // case shows its keys readably.
    friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.typed); }
};

class PromptValueTest : public PromptTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(PromptValueTest, ReadsTheNumberOfTheTypedLine) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(promptFromPipe(c.typed), c.value);
    expectScreen({kPrompt + c.shown});
    EXPECT_EQ(currentFrame().cursorRow, 2);
    EXPECT_EQ(currentFrame().cursorCol, 1);
    EXPECT_FALSE(currentFrame().cursorVisible);
}

// Home returns to the 1 of "19": typing 2 over it gives 29, while after Insert it gives 219.
// &HFFFF is read as a signed 16-bit number, hence -1. The Backspace literal is split because
// "\x085" would be read as one hex escape.
INSTANTIATE_TEST_SUITE_P(EachLine, PromptValueTest,
                         ::testing::ValuesIn(std::vector<ValueCase>{
                             {"\r", 0.0f, ""},
                             {"  12.5  \r", 12.5f, "  12.5"},
                             {"1 2\r", 12.0f, "1 2"},
                             {"1e\r", 1.0f, "1e"},
                             {".5\r", 0.5f, ".5"},
                             {"-.5\r", -0.5f, "-.5"},
                             {"&H10\r", 16.0f, "&H10"},
                             {"&HFFFF\r", -1.0f, "&HFFFF"},
                             {"12" + kRight + "\r", 12.0f, "12"},        // Right at the end typed a blank
                             {"19" + kHome + "2\r", 29.0f, "29"},        // overwrite
                             {"19" + kHome + kInsert + "2\r", 219.0f, "219"},
                             {"123\x08\x08" "5\r", 15.0f, "15"},         // Backspace twice
                         }),
                         [](const ::testing::TestParamInfo<ValueCase>& p) {
                             return testing::caseName(p.param.typed, p.index);
                         });

TEST_F(PromptTest, EscErasesTheLineAndDoesNotEndThePrompt) {
    TypistKeySource typist;
    typist.typeAhead("99");
    typist.typeAhead("\x1b");
    // If the 99 outlived Esc, this 7 would give 997, or 79 if typed over the first digit.
    typist.typeLater("7\r");
    attachKeySource(&typist);
    EXPECT_EQ(promptNumber(cp866(kPrompt)), 7.0f);
    expectScreen({kPrompt + "7"});
}

// The rows are the whole expected screen: the rejected line, an empty row, the messages, then the
// prompt with the accepted 5.
struct RejectCase {
    std::string typed;
    std::vector<std::string> rows;
    friend void PrintTo(const RejectCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.typed); }
};

class PromptRejectTest : public PromptTest, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(PromptRejectTest, RejectedLineIsAskedForAgain) {
    const RejectCase& c = GetParam();
    EXPECT_EQ(promptFromPipe(c.typed + "\r5\r"), 5.0f);
    expectScreen(c.rows);
    // Enter leaves the cursor below the last row: row 5 for "abc" with its four rows, row 6 for
    // "1E39" with five.
    EXPECT_EQ(currentFrame().cursorRow, static_cast<int>(c.rows.size()) + 1);
    EXPECT_EQ(currentFrame().cursorCol, 1);
}

// 1E39 is beyond the largest single, about 3.4E38, and 40000% is beyond the 16-bit limit of 32767.
// Both put their reason on a row of its own above "Redo from start".
INSTANTIATE_TEST_SUITE_P(EachLine, PromptRejectTest,
                         ::testing::ValuesIn(std::vector<RejectCase>{
                             {"12abc", {kPrompt + "12abc", "", "Redo from start", kPrompt + "5"}},
                             {"abc", {kPrompt + "abc", "", "Redo from start", kPrompt + "5"}},
                             {"1,2", {kPrompt + "1,2", "", "Redo from start", kPrompt + "5"}},
                             {"5-3", {kPrompt + "5-3", "", "Redo from start", kPrompt + "5"}},
                             {"1E39", {kPrompt + "1E39", "", "Overflow", "Redo from start", kPrompt + "5"}},
                             {"40000%", {kPrompt + "40000%", "", "Type mismatch", "Redo from start", kPrompt + "5"}},
                         }),
                         [](const ::testing::TestParamInfo<RejectCase>& p) {
                             return testing::caseName(p.param.typed, p.index);
                         });

// Had insert mode survived the rejection, typing 8, Home, 9 would give 98 instead of 9.
TEST_F(PromptTest, NothingOfARejectedLineCarriesOver) {
    // The insert mode and the text of the first attempt are gone: the second
    // line starts empty and in overwrite mode.
    EXPECT_EQ(promptFromPipe("x" + kInsert + "\r" "8" + kHome + "9\r"), 9.0f);
    expectScreen({kPrompt + "x", "", "Redo from start", kPrompt + "9"});
}

// The 23 lines leave the cursor in row 24, the last row that scrolls. The rejected line, the empty
// row, the message and the second Enter scroll once each, so 1 to 4 are lost and the rejected line
// ends in row 20. Row 25 stays empty.
TEST_F(PromptTest, MessagesScrollTheWindowAtTheBottom) {
    for (int i = 1; i <= 23; ++i) printLine(std::to_string(i));
    EXPECT_EQ(promptFromPipe("x\r5\r"), 5.0f);
    std::vector<std::string> rows;
    for (int i = 5; i <= 23; ++i) rows.push_back(std::to_string(i));
    rows.insert(rows.end(), {kPrompt + "x", "", "Redo from start", kPrompt + "5", ""});
    expectScreen(rows);
    EXPECT_EQ(currentFrame().cursorRow, 24);
}

TEST_F(PromptTest, PromptContinuesTheRowAndTypingStartsBehindIt) {
    // Not placed as one item: from column 70 the prompt simply wraps.
    printText(std::string(69, '.'));
    EXPECT_EQ(promptFromPipe("3\r"), 3.0f);
    // The split is made on CP866 bytes, one per character: 11 fit in columns 70 to 80 and 16 go to
    // the next row. Cutting the UTF-8 text at 11 bytes could fall inside a letter.
    const std::string prompt = cp866(kPrompt);
    expectScreen({std::string(69, '.') + utf8FromCp866(prompt.substr(0, 11)), utf8FromCp866(prompt.substr(11)) + "3"});
}

// The full first row must not cost an extra empty row: the 4 belongs in row 2.
TEST_F(PromptTest, PromptEndingInColumn80PutsTheTypedTextOnTheNextRow) {
    const std::string wide(80, '=');
    EXPECT_EQ(promptFromPipe("4\r", wide), 4.0f);
    expectScreen({wide, "4"});
}

TEST_F(PromptTest, LongInputWrapsIntoTheNextRow) {
    // Columns 28 to 80 take 53 of the 60 digits, and the other seven, "0000012", go to row 2. The
    // value 12 shows that the number is read across the row break.
    const std::string digits = std::string(58, '0') + "12";
    EXPECT_EQ(promptFromPipe(digits + "\r"), 12.0f);
    expectScreen({kPrompt + digits.substr(0, 53), digits.substr(53)});
    EXPECT_EQ(currentFrame().cursorRow, 3);
}

TEST_F(PromptTest, CursorIsShownWhileWaitingInTheShapeOfTheMode) {
    promptFromPipe("1" + kInsert + "2\r");
    // Each wait presented the screen first; the first wait is behind the
    // prompt, the wait after Insert shows the half block.
    ASSERT_GE(display.presented.size(), 4u);
    const Frame& first = display.presented[0];
    EXPECT_TRUE(first.cursorVisible);
    EXPECT_EQ(first.cursorShape, CursorShape::Underline);
    EXPECT_EQ(first.cursorRow, 1);
    EXPECT_EQ(first.cursorCol, 28);
    // The waits come before 1, Insert, 2 and Enter, so index 2 is the first one in insert mode.
    // The 1 in column 28 has moved the cursor to 29.
    const Frame& afterInsert = display.presented[2];
    EXPECT_TRUE(afterInsert.cursorVisible);
    EXPECT_EQ(afterInsert.cursorShape, CursorShape::HalfBlock);
    EXPECT_EQ(afterInsert.cursorCol, 29);
    EXPECT_FALSE(currentFrame().cursorVisible);
}

TEST_F(PromptTest, RefusedKeysRingTheBell) {
    EXPECT_EQ(promptFromPipe("1" + kUp + "\x07" "\r"), 1.0f);
    // One ring for Up and one for the byte 7; neither changes the line, which still reads 1.
    EXPECT_EQ(display.bells, 2);
    expectScreen({kPrompt + "1"});
}

TEST_F(PromptTest, BreakOnATerminalPrintsBreakAndWaitsForAKey) {
    TypistKeySource typist;
    // Home puts the cursor on the 1, yet *Break* must appear behind the 3 and not over the digits.
    typist.typeAhead("123" + kHome);
    typist.typeAhead("\x03" "zz");  // keys behind the break are discarded
    // If a z were left over it would end the wait, and k would remain unread and fail the
    // exhausted() check.
    typist.typeLater("k");
    attachKeySource(&typist);
    try {
        promptNumber(cp866(kPrompt));
        FAIL() << "promptNumber returned after a break";
    } catch (const ProgramEnd& end) {
        // A break is an ordinary end: status 0 and nothing to report.
        EXPECT_EQ(end.status, 0);
        EXPECT_EQ(end.message, "");
    }
    expectScreen({kPrompt + "123*Break*", "Hit any key to return to system"});
    EXPECT_EQ(currentFrame().cursorRow, 3);
    EXPECT_EQ(currentFrame().cursorCol, 1);
    EXPECT_TRUE(typist.exhausted()) << "the key k typed after the message ended the wait";
}

TEST_F(PromptTest, BreakWithoutATerminalEndsRightAfterBreak) {
    // Without a terminal nobody can press a key, so the "Hit any key" row is left out and the
    // cursor stays behind *Break*.
    display.terminal = false;
    try {
        promptFromPipe("12\x03" "5\r");
        FAIL() << "promptNumber returned after a break";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
    expectScreen({kPrompt + "12*Break*"});
    EXPECT_EQ(currentFrame().cursorRow, 1);
    // Typing starts in column 28; the two digits and the seven characters of *Break* move the
    // cursor nine further, to 37.
    EXPECT_EQ(currentFrame().cursorCol, 28 + 9);
}

TEST_F(PromptTest, InputEndingInsideAPromptEndsTheProgramWithAnError) {
    try {
        // The script stops without Enter. The prompt must neither take 12 as the answer nor wait
        // forever, and unlike a break this end carries a failure status and a message.
        promptFromPipe("12");
        FAIL() << "promptNumber returned without Enter";
    } catch (const ProgramEnd& end) {
        EXPECT_NE(end.status, 0);
        EXPECT_FALSE(end.message.empty());
    }
}

}  // namespace
}  // namespace shuntcalc
