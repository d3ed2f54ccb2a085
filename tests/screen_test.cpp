#include "console/screen/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen/cp866.h"
#include "base/fault.h"
#include "support/fake_terminal.h"

namespace shuntcalc {
namespace {

using testing::RecordingDisplay;
using testing::rowText;

constexpr std::uint8_t kYellowOnBlue = 0x1E;

// Every test starts where the program's start-up leaves the console: text
// mode, yellow on blue, cleared, cursor at the top left.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { startScreen(); }
    void TearDown() override { resetConsole(); }

    static void startScreen() {
        resetConsole();
        setTextMode();
        setColor(14, 1);
        clearScreen();
    }
    static const Cell& cell(int row, int column) {
        return currentFrame().cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    }
    static void expectCursor(int row, int column) {
        EXPECT_EQ(currentFrame().cursorRow, row);
        EXPECT_EQ(currentFrame().cursorCol, column);
    }
    static void moveTo(int row, int column) {
        mutableFrame().cursorRow = row;
        mutableFrame().cursorCol = column;
    }
};

std::string letters(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

TEST_F(ScreenTest, PendingWrapDefersTheNextRow) {
    struct Case {
        const char* label;
        void (*then)();
        const char* row2;  // what row 2 holds afterwards
        int row, column;   // cursor afterwards
    };
    const Case cases[] = {
        {"nothing more: cursor waits in column 81", [] {}, "", 1, 81},
        {"empty printLine: next row, no empty row between", [] { printLine(); }, "", 2, 1},
        {"printLine then text: text directly below", [] { printLine(); printText("Z"); }, "Z", 2, 2},
        {"one more character wraps to column 1", [] { writeChar('Z'); }, "Z", 2, 2},
        {"one-character item starts on the next row", [] { printText("Z"); }, "Z", 2, 2},
        {"two line ends leave one empty row", [] { lineEnd(); lineEnd(); }, "", 3, 1},
        {"empty printText keeps the pending wrap", [] { printText(""); }, "", 1, 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        startScreen();
        printText(letters(kCols));
        c.then();
        EXPECT_EQ(rowText(currentFrame(), 1), letters(kCols));
        EXPECT_EQ(rowText(currentFrame(), 2), c.row2);
        expectCursor(c.row, c.column);
    }
}

TEST_F(ScreenTest, PlacementMovesAnItemThatDoesNotFitToTheNextRow) {
    struct Case {
        int startColumn;
        int length;
        int firstRow, firstColumn;  // where the first character lands
        int row, column;            // cursor afterwards
    };
    const Case cases[] = {
        {70, 20, 2, 1, 2, 21},   // 20 characters do not fit into columns 70..80
        {61, 20, 1, 61, 1, 81},  // exactly fits: columns 61..80, then pending wrap
        {62, 20, 2, 1, 2, 21},   // one column short
        {1, 100, 1, 1, 2, 21},   // longer than a row: no line end first, wraps after column 80
        {1, 80, 1, 1, 1, 81},
        {2, 80, 2, 1, 2, 81},    // a full-row item not in column 1 moves once
        {30, 100, 2, 1, 3, 21},  // moved once, then wraps like any long text
        {80, 1, 1, 80, 1, 81},
        {81, 1, 2, 1, 2, 2},     // pending wrap leaves no room at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "length " << c.length << " at column " << c.startColumn);
        startScreen();
        printText(".");
        moveTo(1, c.startColumn);
        const std::string text = letters(c.length);
        printText(text);
        EXPECT_EQ(cell(c.firstRow, c.firstColumn).ch, 'a');
        if (c.firstColumn > 1) {
            EXPECT_EQ(cell(c.firstRow, c.firstColumn - 1).ch, c.firstColumn == 2 ? '.' : ' ');
        }
        // The last character sits right before the cursor (column 81 means column 80).
        EXPECT_EQ(cell(c.row, c.column - 1).ch, static_cast<std::uint8_t>(text.back()));
        expectCursor(c.row, c.column);
    }
}

TEST_F(ScreenTest, EmptyItemAlwaysFitsAndWritesNothing) {
    for (int column : {1, 40, 80, 81}) {
        SCOPED_TRACE(column);
        startScreen();
        moveTo(3, column);
        const Frame before = currentFrame();
        printText("");
        placeItem(0);
        EXPECT_EQ(currentFrame(), before);
    }
}

TEST_F(ScreenTest, HundredCharacterTextWrapsIntoTheNextRow) {
    printText(letters(100));
    EXPECT_EQ(rowText(currentFrame(), 1), letters(80));
    EXPECT_EQ(rowText(currentFrame(), 2), letters(100).substr(80));
    expectCursor(2, 21);
}

TEST_F(ScreenTest, ScrollingMovesOnlyTheTextWindow) {
    struct Case {
        const char* label;
        void (*scroll)();
        int lost;  // rows scrolled away
        int row, column;
    };
    const Case cases[] = {
        {"line end on row 24", [] { lineEnd(); }, 1, 24, 1},
        {"three line ends", [] { lineEnd(); lineEnd(); lineEnd(); }, 3, 24, 1},
        {"text wrapping past column 80 of row 24", [] { printText(letters(85)); }, 2, 24, 6},
        {"printLine of a full row on row 24", [] { printLine(letters(80)); }, 2, 24, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        startScreen();
        // A mark in row 25 that only clearScreen could remove.
        mutableFrame().cells[kRows - 1][0] = Cell{'#', 0x4F};
        for (int row = 1; row <= kWindowRows; ++row) {
            printText("row " + std::to_string(row));
            if (row < kWindowRows) printLine();
        }
        setColor(12, 4);  // new blank rows take the colours in force
        c.scroll();
        for (int row = 1; row + c.lost <= kWindowRows; ++row)
            EXPECT_EQ(rowText(currentFrame(), row), "row " + std::to_string(row + c.lost)) << row;
        EXPECT_EQ(cell(kRows, 1), (Cell{'#', 0x4F}));
        EXPECT_EQ(rowText(currentFrame(), kRows), "#");
        EXPECT_EQ(cell(kWindowRows, kCols), (Cell{' ', 0x4C}));
        EXPECT_EQ(cell(kRows, kCols), (Cell{' ', kYellowOnBlue}));
        expectCursor(c.row, c.column);
    }
}

TEST_F(ScreenTest, LineEndFromRow25ScrollsTheWindow) {
    printText("top");
    moveTo(kRows, 10);
    lineEnd();
    EXPECT_EQ(rowText(currentFrame(), 1), "");
    expectCursor(kWindowRows, 1);
}

TEST_F(ScreenTest, SetColumnMovesWithinTheRow) {
    struct Case {
        int written;  // characters printed before
        int column;
        int overwritten;  // where "AB" lands
    };
    const Case cases[] = {
        {52, 40, 40},  // back over text: overwrite from column 40
        {80, 40, 40},  // out of the pending wrap: same row, no line end
        {10, 35, 35},  // forward: the cells in between stay blank
        {10, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.written << " written, column " << c.column);
        startScreen();
        const std::string before(static_cast<std::size_t>(c.written), 'x');
        printText(before);
        setColumn(c.column);
        expectCursor(1, c.column);
        printText("AB");
        std::string expected = before;
        if (expected.size() < static_cast<std::size_t>(c.column + 1)) expected.resize(static_cast<std::size_t>(c.column + 1), ' ');
        expected.replace(static_cast<std::size_t>(c.overwritten - 1), 2, "AB");
        EXPECT_EQ(rowText(currentFrame(), 1), expected);
        EXPECT_EQ(rowText(currentFrame(), 2), "");
        expectCursor(1, c.column + 2);
    }
}

TEST_F(ScreenTest, AttributeFormula) {
    struct Case {
        int foreground;
        int background;  // -1: keep
        int attribute;
    };
    // Applied in order, so the one-argument calls keep the previous background.
    const Case cases[] = {
        {7, 0, 0x07},   {14, 1, 0x1E},  {12, -1, 0x1C},  // light red, still on blue
        {13, -1, 0x1D}, {0, 7, 0x70},   {15, 8, 0x0F},   // background 8 looks like 0
        {14, 9, 0x1E},  {16, 0, 0x80},  {30, 1, 0x9E},   // 16..31 blink
        {31, 15, 0xFF}, {7, -1, 0x77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.foreground << "," << c.background);
        if (c.background < 0)
            setColor(c.foreground);
        else
            setColor(c.foreground, c.background);
        EXPECT_EQ(currentAttribute(), c.attribute);
        const Frame before = currentFrame();
        writeChar('Q');
        EXPECT_EQ(cell(before.cursorRow, before.cursorCol).attr, c.attribute);
        // setColor itself never repaints.
        EXPECT_EQ(cell(2, 1).attr, kYellowOnBlue);
    }
}

TEST_F(ScreenTest, ArgumentsOutOfRangeAreIllegalFunctionCalls) {
    struct Case {
        const char* label;
        void (*call)();
    };
    const Case cases[] = {
        {"foreground 32", [] { setColor(32); }},
        {"foreground -1", [] { setColor(-1); }},
        {"foreground 32 with background", [] { setColor(32, 1); }},
        {"background 16", [] { setColor(7, 16); }},
        {"background -1", [] { setColor(7, -1); }},
        {"column 0", [] { setColumn(0); }},
        {"column 81", [] { setColumn(81); }},
        {"column -40", [] { setColumn(-40); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        startScreen();
        printText("abc");
        const Frame before = currentFrame();
        try {
            c.call();
            ADD_FAILURE() << "no fault";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.number(), kIllegalFunctionCall);
            EXPECT_STREQ(fault.what(), "Illegal function call");
        }
        // The failing call changes nothing.
        EXPECT_EQ(currentFrame(), before);
        EXPECT_EQ(currentAttribute(), kYellowOnBlue);
    }
    // The limits themselves are accepted.
    EXPECT_NO_THROW(setColor(31, 15));
    EXPECT_NO_THROW(setColor(0, 0));
    EXPECT_NO_THROW(setColumn(1));
    EXPECT_NO_THROW(setColumn(80));
}

TEST_F(ScreenTest, ClearScreenHandsTheOldFrameToTheDisplayFirst) {
    RecordingDisplay display;
    attachDisplay(&display);
    printLine(cp866("Сопpотивление"));
    printText("x");
    setColor(12);
    const Frame old = currentFrame();

    clearScreen();

    ASSERT_EQ(display.cleared.size(), 1u);
    EXPECT_EQ(display.cleared[0], old);
    EXPECT_TRUE(display.presented.empty());  // clearing is not presenting
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kCols; ++column) ASSERT_EQ(cell(row, column), (Cell{' ', 0x1C})) << row << "," << column;
    expectCursor(1, 1);
}

TEST_F(ScreenTest, ClearScreenWithoutDisplayFillsAllRows) {
    printText(letters(200));
    mutableFrame().cells[kRows - 1][5] = Cell{'#', 0x07};
    setColor(10, 3);
    clearScreen();
    for (int row = 1; row <= kRows; ++row) EXPECT_EQ(currentFrame().cells[static_cast<std::size_t>(row - 1)][5], (Cell{' ', 0x3A})) << row;
    expectCursor(1, 1);
}

TEST_F(ScreenTest, SetTextModeSwitchesOnlyOnce) {
    // The first call leaves whatever was on the screen and starts grey on black.
    resetConsole();
    setColor(14, 1);
    printText("old");
    setTextMode();
    EXPECT_EQ(rowText(currentFrame(), 1), "");
    EXPECT_EQ(currentAttribute(), 0x07);
    EXPECT_EQ(cell(1, 1).attr, 0x07);
    expectCursor(1, 1);

    // Once in the mode, a second call changes nothing at all.
    setColor(14, 1);
    clearScreen();
    printText("kept");
    const Frame before = currentFrame();
    setTextMode();
    EXPECT_EQ(currentFrame(), before);
    EXPECT_EQ(currentAttribute(), kYellowOnBlue);
}

TEST_F(ScreenTest, LineBreakBytesInATextEndTheLine) {
    const struct {
        const char* text;
        const char* row1;
        const char* row2;
        const char* row3;
    } cases[] = {
        {"ab\r\ncd", "ab", "cd", ""},
        {"ab\rcd", "ab", "cd", ""},
        {"ab\ncd", "ab", "cd", ""},
        {"ab\n\ncd", "ab", "", "cd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        startScreen();
        printText(c.text);
        EXPECT_EQ(rowText(currentFrame(), 1), c.row1);
        EXPECT_EQ(rowText(currentFrame(), 2), c.row2);
        EXPECT_EQ(rowText(currentFrame(), 3), c.row3);
    }
}

TEST_F(ScreenTest, OtherControlBytesShowTheirGlyphs) {
    printText(std::string("\x01\x07\x1b", 3));
    EXPECT_EQ(rowText(currentFrame(), 1), "☺•←");
    expectCursor(1, 4);
}

TEST_F(ScreenTest, DisplaySeamCalls) {
    RecordingDisplay display;
    EXPECT_NO_THROW(presentScreen());  // nothing attached: nothing to mirror
    EXPECT_NO_THROW(ringBell());
    attachDisplay(&display);
    EXPECT_EQ(attachedDisplay(), &display);

    printText("hi");
    showCursor(CursorShape::HalfBlock);
    presentScreen();
    hideCursor();
    presentScreen();
    ringBell();
    ringBell();

    ASSERT_EQ(display.presented.size(), 2u);
    EXPECT_EQ(rowText(display.presented[0], 1), "hi");
    EXPECT_TRUE(display.presented[0].cursorVisible);
    EXPECT_EQ(display.presented[0].cursorShape, CursorShape::HalfBlock);
    EXPECT_FALSE(display.presented[1].cursorVisible);
    EXPECT_EQ(display.bells, 2);

    resetConsole();
    EXPECT_EQ(attachedDisplay(), nullptr);
    EXPECT_EQ(currentFrame(), Frame{});
}

}  // namespace
}  // namespace shuntcalc
