// The numeric prompt's line editor: what each key does to the line, the
// insert flag and the bell, and how the line is drawn, wrapped and scrolled.

#include "console/prompt/line_editor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/screen/cp866.h"
#include "console/screen/screen.h"
#include "support/case_name.h"
#include "support/fake_terminal.h"

namespace shuntcalc {
namespace {

using testing::rowText;

// Moving and deleting keys are told apart by scan code, while the keys built with characterKey
// below are told apart by their byte.
constexpr Key kHome = scanCodeKey(71);
constexpr Key kUp = scanCodeKey(72);
constexpr Key kLeft = scanCodeKey(75);
constexpr Key kRight = scanCodeKey(77);
constexpr Key kEnd = scanCodeKey(79);
constexpr Key kInsert = scanCodeKey(82);
constexpr Key kDelete = scanCodeKey(83);
constexpr Key kCtrlLeft = scanCodeKey(115);
constexpr Key kCtrlRight = scanCodeKey(116);
constexpr Key kCtrlEnd = scanCodeKey(117);
constexpr Key kEsc = characterKey(27);
constexpr Key kBackspace = characterKey(8);
constexpr Key kTab = characterKey(9);
constexpr Key kEnter = characterKey(13);
constexpr Key kCtrlEnter = characterKey(10);
// Carries neither byte nor scan code, so its kind alone identifies it; it must end the editing
// just as Ctrl+C (byte 3) does.
constexpr Key kBreakKey{KeyKind::Break, 0, 0};

// Takes a capital letter: 'A' gives 1, 'K' gives 11, 'Z' gives 26. A lower-case 'a' would give 33,
// which is the byte of '!'. Some letters coincide with named keys: ctrl('H') is kBackspace,
// ctrl('I') kTab, ctrl('J') kCtrlEnter and ctrl('M') kEnter.
Key ctrl(char letter) { return characterKey(static_cast<std::uint8_t>(letter - 'A' + 1)); }

// Keys for a text: each byte a character key (the text is code page 866).
std::vector<Key> typed(const std::string& cp866Bytes) {
    std::vector<Key> keys;
    // The cast to an unsigned byte matters where char is signed: a Cyrillic letter of code page
    // 866 lies above 127 and would otherwise be a negative number.
    for (char ch : cp866Bytes) keys.push_back(characterKey(static_cast<std::uint8_t>(ch)));
    return keys;
}

// Together with the overload below, this lets a case read as a key sequence, left to right. The
// chain has to start with a vector, such as typed("123"), because neither overload joins two bare
// keys.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<Key> operator+(std::vector<Key> a, Key b) {
    a.push_back(b);
    return a;
}

// Gives each test a cleared text screen and an edit() helper that types and draws. The screen is
// global state, so it outlives the editor that edit() returns, and a second edit() in the same
// test draws over what the first one left.
class LineEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetConsole();
        setTextMode();
        // Colour 14 on background 1 makes the attribute 0x1E (1 * 16 + 14) that the cell checks
        // below expect.
        setColor(14, 1);
        clearScreen();
    }

    // Applies the keys one by one and shows every step, as the prompt does.
    LineEditor edit(const std::vector<Key>& keys, int row = 1, int col = 1) {
        // Row and column count from 1 and name the cell of the text's first character.
        LineEditor ed = startEditing(row, col);
        showLine(ed, 0);
        // The loop does not stop at Enter or Break: keys after them would still be applied, and
        // last would then hold the outcome of the final key only.
        for (const Key& key : keys) {
            const EditStep step = applyKey(ed, key);
            // Adds up over all keys, and over several edit() calls in one test, so a check on
            // bells sees the total and not the last step.
            bells += step.bells;
            last = step.outcome;
            // Drawing after every key is part of what is tested. showLine updates the editor too:
            // it moves startRow when the window scrolls, and shown tells how many cells a later,
            // shorter text has to blank.
            showLine(ed, step.changedFrom);
        }
        return ed;
    }

    int bells = 0;
    EditOutcome last = EditOutcome::Continue;
};

// One row of the key table. pos counts from 0 and equals the text's length when the cursor stands
// behind the last character. insert and bells default to off and silent, so a row that leaves them
// out still checks them.
struct KeyCase {
    const char* name;
    std::vector<Key> keys;
    std::string text;
    std::size_t pos;
    bool insert = false;
    int bells = 0;
    // GoogleTest finds this friend through the argument's type and prints the case's name instead
    // of the raw key and text bytes.
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<KeyCase> keyCases() {
    // Worked rows: "12", Left, "ab" puts the cursor at 1, so a replaces the 2 and b extends the
    // text to "1ab". Tab goes to the next multiple of 8, so from position 3 it writes five blanks.
    // In overwrite mode a Tab from the start of "1234567" replaces seven digits and appends one
    // blank, and the x after it lands at position 8.
    return {
        {"typing appends", typed("123"), "123", 3},
        {"overwrite replaces", typed("123") + kHome + typed("9"), "923", 1},
        {"overwrite extends at the end", typed("12") + kLeft + typed("ab"), "1ab", 3},
        {"insert inserts", typed("123") + kHome + kInsert + typed("9"), "9123", 1, true},
        {"Ctrl+R switches insert like Insert", typed("123") + kLeft + ctrl('R') + typed("x"), "12x3", 3, true},
        {"Insert twice is overwrite again", typed("123") + kHome + kInsert + kInsert + typed("9"), "923", 1},
        {"backspace deletes before the cursor", typed("123") + kLeft + kBackspace, "13", 1},
        {"backspace at the first position deletes under the cursor", typed("123") + kHome + kBackspace, "23", 0},
        {"backspace on an empty text", {kBackspace}, "", 0},
        {"delete under the cursor", typed("123") + kHome + kDelete, "23", 0},
        {"delete at the end does nothing", typed("123") + kDelete, "123", 3},
        {"left at the first position stays", typed("1") + kHome + kLeft, "1", 0},
        {"right moves inside the text", typed("12") + kHome + kRight, "12", 1},
        {"right at the end types a blank", typed("12") + kRight, "12 ", 3},
        {"Home and End", typed("123") + kHome + kRight + kEnd, "123", 3},
        {"Ctrl+K and Ctrl+N", typed("123") + ctrl('K') + kRight + ctrl('N') + kLeft + ctrl('K'), "123", 0},
        {"Ctrl+End deletes to the end", typed("12345") + kHome + kRight + kRight + kCtrlEnd, "12", 2},
        {"Ctrl+E deletes to the end", typed("12345") + kLeft + kLeft + ctrl('E'), "123", 3},
        {"Esc erases the whole text", typed("123") + kLeft + kEsc, "", 0},
        {"Ctrl+U erases the whole text", typed("123") + ctrl('U'), "", 0},
        {"Esc then typing starts afresh", typed("99") + kEsc + typed("7"), "7", 1},
        {"Tab from position 0 writes 8 blanks", {kTab}, "        ", 8},
        {"Tab from position 3 reaches 8", typed("123") + kTab, "123     ", 8},
        {"Tab from position 8 reaches 16", typed("12345678") + kTab, "12345678        ", 16},
        {"Tab overwrites like typing", typed("1234567") + kHome + kTab + typed("x"), "        x", 9},
        {"Tab inserts in insert mode", typed("ab") + kHome + kInsert + kTab, "        ab", 8, true},
        {"Ctrl+Enter is ignored", typed("12") + kCtrlEnter, "12", 2},
        {"control glyphs are typed", {ctrl('A'), ctrl('D'), ctrl('O'), ctrl('P'), ctrl('Q'), ctrl('S')},
         "\x01\x04\x0f\x10\x11\x13", 6},
        {"more control glyphs are typed", {ctrl('V'), ctrl('W'), ctrl('X'), ctrl('Y'), ctrl('Z')},
         "\x16\x17\x18\x19\x1a", 5},
        {"Ctrl+T does nothing", typed("1") + ctrl('T'), "1", 1},
        {"code-page bytes above 127 are typed", typed(cp866("Ом")), cp866("Ом"), 2},
        {"an unmappable character beeps", typed("1") + Key{KeyKind::Unmappable, 0, 0}, "1", 1, false, 1},
        {"an inert key does nothing", typed("1") + Key{KeyKind::Inert, 0, 0}, "1", 1},
    };
}

class LineEditorKeyTest : public LineEditorTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(LineEditorKeyTest, EditsTheLineAsTheTableSays) {
    const KeyCase& c = GetParam();
    const LineEditor ed = edit(c.keys);
    EXPECT_EQ(ed.text, c.text);
    EXPECT_EQ(ed.pos, c.pos);
    EXPECT_EQ(ed.insert, c.insert);
    EXPECT_EQ(bells, c.bells);
    // No row of the table holds Enter, Ctrl+C or Break, so the last key must leave the editing
    // open.
    EXPECT_EQ(last, EditOutcome::Continue);
}

INSTANTIATE_TEST_SUITE_P(EachKey, LineEditorKeyTest, ::testing::ValuesIn(keyCases()), testing::NameOfCase());

TEST_F(LineEditorTest, WordMovesStopAtWordStartsOfLatinLettersAndDigits) {
    // "ab12  cd,ef Джx": Cyrillic letters separate words like punctuation.
    const std::string line = cp866("ab12  cd,ef Джx");
    // One move on the shared line: cursor before, key, cursor after.
    struct Move {
        std::size_t from;
        Key key;
        std::size_t to;
    };
    // Byte positions: ab12 is 0 to 3, cd 6 and 7, the comma 8, ef 9 and 10, Дж 12 and 13, x 14,
    // and the end is 15. Leftwards the cursor first crosses non-word bytes and then the word;
    // rightwards it first leaves the word and then crosses non-word bytes. So from 14 it passes
    // 13, 12 and 11, then f and e, and stops at 9.
    const std::vector<Move> moves = {
        {15, kCtrlLeft, 14},  // over the x alone
        {14, kCtrlLeft, 9},   // over "Дж " (no word bytes), then "ef"
        {9, ctrl('B'), 6},    // over "," then "cd"
        {7, kCtrlLeft, 6},    // from inside a word: to its start
        {6, kCtrlLeft, 0},    // over the blanks, then "ab12"
        {0, kCtrlLeft, 0},
        {0, kCtrlRight, 6},   // over "ab12", then the blanks
        {6, ctrl('F'), 9},
        {7, kCtrlRight, 9},   // from inside a word: to the next word
        {9, kCtrlRight, 14},  // over "ef", then " Дж"
        {14, kCtrlRight, 15}, // the last word: to the end
        {15, ctrl('F'), 15},
    };
    for (const Move& m : moves) {
        // The fields are set directly, so a move can start anywhere without keys that would
        // themselves change the cursor or the flag.
        LineEditor ed = startEditing(1, 1);
        ed.text = line;
        ed.pos = m.from;
        // Switched on beforehand so that the check below can see it drop, even for the moves from
        // 0 and 15 that leave the cursor where it was.
        ed.insert = true;
        applyKey(ed, m.key);
        EXPECT_EQ(ed.pos, m.to) << "from " << m.from << " scan " << int(m.key.scan) << " byte " << int(m.key.byte);
        EXPECT_FALSE(ed.insert) << "a cursor movement turns insert off";
        EXPECT_EQ(ed.text, line);
    }
}

// stays tells whether insert mode is still on after the keys.
struct FlagCase {
    const char* name;
    std::vector<Key> keys;
    bool stays;
    friend void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }
};

class LineEditorFlagTest : public LineEditorTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(LineEditorFlagTest, InsertFlagIsKeptOrDropped) {
    // Insert mode with the cursor in the middle of "abcd".
    LineEditor ed = edit(typed("abcd") + kLeft + kLeft + kInsert);
    // Without this guard the rows that expect the flag to drop would pass even if Insert had never
    // switched it on.
    ASSERT_TRUE(ed.insert);
    for (const Key& key : GetParam().keys) applyKey(ed, key);
    EXPECT_EQ(ed.insert, GetParam().stays);
}

// Typing, deleting single characters, Tab and refused keys keep insert mode. Cursor movements, the
// erasing keys Esc, Ctrl+U, Ctrl+End and Ctrl+E, and Enter drop it. Ctrl+Enter drops it as well,
// though it leaves the text alone.
INSTANTIATE_TEST_SUITE_P(EachKind, LineEditorFlagTest,
                         ::testing::ValuesIn(std::vector<FlagCase>{
                             {"typing", typed("x"), true},
                             {"backspace", {kBackspace}, true},
                             {"delete", {kDelete}, true},
                             {"tab", {kTab}, true},
                             {"a refused key", {kUp}, true},
                             {"left", {kLeft}, false},
                             {"right in the text", {kRight}, false},
                             {"home", {kHome}, false},
                             {"end", {kEnd}, false},
                             {"word left", {kCtrlLeft}, false},
                             {"word right", {ctrl('F')}, false},
                             {"esc", {kEsc}, false},
                             {"ctrl+u", {ctrl('U')}, false},
                             {"ctrl+end", {kCtrlEnd}, false},
                             {"ctrl+e", {ctrl('E')}, false},
                             {"ctrl+enter", {kCtrlEnter}, false},
                             {"enter", {kEnter}, false},
                         }),
                         testing::NameOfCase());

TEST_F(LineEditorTest, RightAtTheEndTypesABlankAndStillCountsAsAMovement) {
    LineEditor ed = edit(typed("ab") + kInsert);
    // The cursor is at 2, the end of "ab", so a blank is appended. An ordinary typed character
    // would keep insert mode; the movement rule wins here.
    applyKey(ed, kRight);
    EXPECT_EQ(ed.text, "ab ");
    EXPECT_FALSE(ed.insert);
}

TEST_F(LineEditorTest, RefusedKeysBeepAndChangeNothingWhileFunctionKeysAreSilent) {
    const std::vector<Key> refused = {
        scanCodeKey(72),  scanCodeKey(80),  scanCodeKey(73),  scanCodeKey(81),   // Up Down PgUp PgDn
        scanCodeKey(119), scanCodeKey(118), scanCodeKey(15),                     // Ctrl+Home Ctrl+PgDn Shift+Tab
        scanCodeKey(30),  scanCodeKey(50),  scanCodeKey(120), scanCodeKey(129),  // Alt+A Alt+M Alt+1 Alt+0
        scanCodeKey(84),  scanCodeKey(94),  scanCodeKey(113), scanCodeKey(140),  // Shift+F1 Ctrl+F1 Alt+F10 Alt+F12
        ctrl('G'),        ctrl('L'),
    };
    for (const Key& key : refused) {
        LineEditor ed = startEditing(1, 1);
        ed.text = "12";
        // In the middle of the text, so that a wrong step to either side or a deletion would show.
        ed.pos = 1;
        const EditStep step = applyKey(ed, key);
        EXPECT_EQ(step.bells, 1) << "scan " << int(key.scan) << " byte " << int(key.byte);
        EXPECT_EQ(ed.text, "12");
        EXPECT_EQ(ed.pos, 1u);
        // npos is the editor's way of saying that no character changed and none needs redrawing.
        EXPECT_EQ(step.changedFrom, std::string::npos);
    }
    // Plain function keys ring nothing, unlike their Shift, Ctrl and Alt forms in the list above,
    // which ring once.
    for (std::uint8_t scan : {59, 60, 64, 68, 133, 134}) {
        LineEditor ed = startEditing(1, 1);
        ed.text = "12";
        const EditStep step = applyKey(ed, scanCodeKey(scan));
        EXPECT_EQ(step.bells, 0) << "F-key scan " << int(scan);
        EXPECT_EQ(ed.text, "12");
    }
}

TEST_F(LineEditorTest, EnterAndBreakEndTheEditing) {
    LineEditor ed = edit(typed("12") + kHome + kInsert);
    EXPECT_EQ(applyKey(ed, kEnter).outcome, EditOutcome::Enter);
    EXPECT_EQ(ed.text, "12") << "the whole text counts, wherever the cursor stands";
    EXPECT_FALSE(ed.insert);
    // The editor still takes keys after Enter: it only reports the outcome, and leaving the loop
    // is up to the caller.
    EXPECT_EQ(applyKey(ed, ctrl('C')).outcome, EditOutcome::Break);
    EXPECT_EQ(applyKey(ed, kBreakKey).outcome, EditOutcome::Break);
}

// All sevens, so that an 8 or a 1 that slips into the full line is visible.
const std::string kFullLine(255, '7');

TEST_F(LineEditorTest, LineHoldsAtMost255Characters) {
    // The first 255 keys fill the line silently; the 256th is refused with one bell.
    LineEditor ed = edit(typed(kFullLine + "8"));
    EXPECT_EQ(ed.text, kFullLine);
    EXPECT_EQ(bells, 1);
}

struct LimitCase {
    const char* name;
    std::vector<Key> keys;
    int bells;
    std::string text;
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

class LineEditorLimitTest : public LineEditorTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LineEditorLimitTest, FullLineTakesNoMoreCharacters) {
    // The bell count covers filling the line too, which must ring none, so the expected number
    // belongs to the row's own keys.
    const LineEditor line = edit(typed(kFullLine) + GetParam().keys);
    EXPECT_EQ(line.text, GetParam().text);
    EXPECT_EQ(bells, GetParam().bells);
}

// Only growth is refused. Overwriting the first character keeps the length at 255 and is silent;
// inserting, the blank that Right types at the end, and Tab would all need a 256th character.
INSTANTIATE_TEST_SUITE_P(
    EachKey, LineEditorLimitTest,
    ::testing::ValuesIn(std::vector<LimitCase>{
        {"overwrite inside a full line", {kHome, characterKey('1')}, 0, "1" + kFullLine.substr(1)},
        {"insert inside a full line", {kHome, kInsert, characterKey('1')}, 1, kFullLine},
        {"right at the end of a full line", {kRight}, 1, kFullLine},
        {"tab at the end of a full line", {kTab}, 1, kFullLine},
    }),
    testing::NameOfCase());

TEST_F(LineEditorTest, TabNearTheLimitWritesTheBlanksThatFitThenBeepsOnce) {
    // From position 250 the next tab stop is 256, six blanks away. Five fit before the limit of
    // 255 and the sixth rings the bell.
    LineEditor near = edit(typed(std::string(250, '1')) + kTab);
    EXPECT_EQ(near.text, std::string(250, '1') + "     ");
    EXPECT_EQ(bells, 1);
}

TEST_F(LineEditorTest, ShowsTheTextAtItsPlaceAndBlanksFreedCells) {
    // Three Lefts take the cursor from 5 to 2, and Backspace removes the 2 before it. The text is
    // then 1345 in columns 10 to 13 with the cursor at position 1, which is column 11.
    edit(typed("12345") + kLeft + kLeft + kLeft + kBackspace, 3, 10);
    // rowText counts rows from 1 and gives the row without its trailing blanks, so the freed cell
    // has to be checked in the frame itself.
    EXPECT_EQ(rowText(currentFrame(), 3), "         1345");
    const Frame& frame = currentFrame();
    EXPECT_EQ(frame.cursorRow, 3);
    EXPECT_EQ(frame.cursorCol, 11);
    // The freed cell is a blank in the working colours, not left as it was.
    EXPECT_EQ(frame.cells[2][13], (Cell{' ', 0x1E}));
    EXPECT_EQ(frame.cells[2][12].attr, 0x1E);

    // Esc on a new editor has no shown characters to blank, so the row keeps what the earlier
    // editor drew.
    edit({kEsc}, 3, 10);
    EXPECT_EQ(rowText(currentFrame(), 3), "         1345") << "a fresh editor knows nothing of the old text";

    // Here one editor both draws and erases: its three shown cells are blanked and shown returns
    // to 0.
    LineEditor ed = edit(typed("abc") + kEsc, 5, 1);
    EXPECT_EQ(rowText(currentFrame(), 5), "");
    EXPECT_EQ(ed.shown, 0u);
}

// 0123456789 six times: a text that a prompt of 27 characters wraps.
std::string sixtyDigits() {
    std::string s;
    // Neighbouring digits differ, so a text that wraps one cell too early or too late does not
    // compare equal.
    for (int i = 0; i < 60; ++i) s += static_cast<char>('0' + i % 10);
    return s;
}

TEST_F(LineEditorTest, TextWrapsAtColumn80) {
    // A prompt of 27 characters: editing starts at column 28; 60 characters
    // fill the row (53) and continue on the next one (7).
    const std::string digits = sixtyDigits();
    edit(typed(digits), 4, 28);
    EXPECT_EQ(rowText(currentFrame(), 4), std::string(27, ' ') + digits.substr(0, 53));
    EXPECT_EQ(rowText(currentFrame(), 5), digits.substr(53));
    EXPECT_EQ(currentFrame().cursorRow, 5);
    // Seven digits fill columns 1 to 7 of the second row, and the cursor stands behind them.
    EXPECT_EQ(currentFrame().cursorCol, 8);
}

TEST_F(LineEditorTest, DeletingPullsTheTextBackAcrossColumn80AndBlanksTheTail) {
    const std::string digits = sixtyDigits();
    LineEditor ed = edit(typed(digits) + kHome + kDelete, 4, 28);
    EXPECT_EQ(rowText(currentFrame(), 4), std::string(27, ' ') + digits.substr(1, 53));
    // Digit 53 has moved up into column 80, leaving six digits, 54 to 59, on this row. The cell of
    // the former seventh must be blanked, or the last 9 would appear twice.
    EXPECT_EQ(rowText(currentFrame(), 5), digits.substr(54));
    EXPECT_EQ(ed.shown, 59u);
}

TEST_F(LineEditorTest, TextEndingInColumn80LeavesThePendingWrap) {
    // Columns 71 to 80 take exactly ten characters. Column 81 in the checks below means that the
    // row is full and the cursor has not yet moved to the next one.
    LineEditor ed = edit(typed(std::string(10, 'x')), 2, 71);
    EXPECT_EQ(currentFrame().cursorRow, 2);
    EXPECT_EQ(currentFrame().cursorCol, 81);
    EXPECT_EQ(rowText(currentFrame(), 3), "");
    // Moving left shows the cursor on the last character; the next typed
    // character then starts the next row.
    EditStep step = applyKey(ed, kLeft);
    showLine(ed, step.changedFrom);
    EXPECT_EQ(currentFrame().cursorCol, 80);
    // End returns to position 10, behind the last x, so y is appended rather than written over it.
    step = applyKey(ed, kEnd);
    showLine(ed, step.changedFrom);
    step = applyKey(ed, characterKey('y'));
    showLine(ed, step.changedFrom);
    EXPECT_EQ(rowText(currentFrame(), 3), "y");
    EXPECT_EQ(currentFrame().cursorRow, 3);
    EXPECT_EQ(currentFrame().cursorCol, 2);
}

TEST_F(LineEditorTest, LineReachingBelowRow24ScrollsTheWindow) {
    // The marks are put straight into the frame, without the editor, to show which rows move when
    // the window scrolls.
    mutableFrame().cells[1][0] = Cell{'M', 0x1E};   // row 2
    mutableFrame().cells[24][0] = Cell{'S', 0x1E};  // row 25: outside the window
    // Row 24 has room for 11 characters from column 70; the other nine need a further row, so the
    // window scrolls by one.
    LineEditor ed = edit(typed(std::string(20, 'z')), 24, 70);
    // The editor's own start has to follow the scrolled text, or the next drawing would begin one
    // row too low.
    EXPECT_EQ(ed.startRow, 23);
    EXPECT_EQ(rowText(currentFrame(), 1), "M") << "the window moved up one row";
    EXPECT_EQ(rowText(currentFrame(), 23), std::string(69, ' ') + std::string(11, 'z'));
    EXPECT_EQ(rowText(currentFrame(), 24), std::string(9, 'z'));
    EXPECT_EQ(rowText(currentFrame(), 25), "S") << "row 25 never scrolls";
    EXPECT_EQ(currentFrame().cursorRow, 24);
    EXPECT_EQ(currentFrame().cursorCol, 10);

    // Further editing keeps to the moved line; erasing leaves it blank.
    EditStep step = applyKey(ed, kEsc);
    showLine(ed, step.changedFrom);
    EXPECT_EQ(rowText(currentFrame(), 23), "");
    EXPECT_EQ(rowText(currentFrame(), 24), "");
    EXPECT_EQ(currentFrame().cursorRow, 23);
    EXPECT_EQ(currentFrame().cursorCol, 70);
    // Erasing does not scroll back: the mark stays on row 1, where the window's move had put it.
    EXPECT_EQ(rowText(currentFrame(), 1), "M");
}

TEST_F(LineEditorTest, CursorShapeFollowsTheInsertFlag) {
    // A new editor starts in overwrite mode, shown by the underline; the shape is worked out from
    // the editor alone, with nothing drawn.
    LineEditor ed = startEditing(1, 1);
    EXPECT_EQ(editorCursorShape(ed), CursorShape::Underline);
    applyKey(ed, kInsert);
    EXPECT_EQ(editorCursorShape(ed), CursorShape::HalfBlock);
}

}  // namespace
}  // namespace shuntcalc
