#include "console/screen/screen.h"

#include "base/fault.h"

namespace shuntcalc {

namespace {

constexpr int kMaxForeground = 31;  // 16..31 are the colours 0..15 blinking
constexpr int kMaxBackground = 15;  // 8..15 look like 0..7
constexpr int kPendingWrap = kCols + 1;

// The one console state. The program draws into this frame only; a
// display, when attached, mirrors it onto the user's terminal.
struct Console {
    Frame frame;
    int foreground = 7;
    int background = 0;
    std::uint8_t attribute = 0x07;
    bool textMode = false;  // false until the first setTextMode switches to 80 x 25 colour
    Display* display = nullptr;
};

Console console;

std::uint8_t attributeFor(int foreground, int background) {
    int attr = (background % 8) * 16 + (foreground % 16);
    if (foreground >= 16) attr += 128;
    return static_cast<std::uint8_t>(attr);
}

Cell blankCell() { return Cell{' ', console.attribute}; }

void fillRow(int row, Cell cell) { console.frame.cells[static_cast<std::size_t>(row - 1)].fill(cell); }

// Only the text window moves; row 25 keeps whatever clearScreen left there.
void scrollWindow() {
    auto& cells = console.frame.cells;
    for (int row = 1; row < kWindowRows; ++row)
        cells[static_cast<std::size_t>(row - 1)] = cells[static_cast<std::size_t>(row)];
    fillRow(kWindowRows, blankCell());
}

bool isLineEndByte(unsigned char ch) { return ch == '\r' || ch == '\n'; }

}  // namespace

void setTextMode() {
    // Already in the mode: the call must not disturb the screen, because the
    // fault exit calls it right after clearing in the working colours.
    if (console.textMode) return;
    console.textMode = true;
    console.foreground = 7;
    console.background = 0;
    console.attribute = attributeFor(7, 0);
    for (int row = 1; row <= kRows; ++row) fillRow(row, blankCell());
    console.frame.cursorRow = 1;
    console.frame.cursorCol = 1;
}

void setColor(int foreground) { setColor(foreground, console.background); }

void setColor(int foreground, int background) {
    if (foreground < 0 || foreground > kMaxForeground || background < 0 || background > kMaxBackground)
        raiseFault(kIllegalFunctionCall);
    console.foreground = foreground;
    console.background = background;
    console.attribute = attributeFor(foreground, background);
}

void clearScreen() {
    if (console.display != nullptr) console.display->aboutToClear(console.frame);
    for (int row = 1; row <= kRows; ++row) fillRow(row, blankCell());
    console.frame.cursorRow = 1;
    console.frame.cursorCol = 1;
}

void setColumn(int column) {
    if (column < 1 || column > kCols) raiseFault(kIllegalFunctionCall);
    console.frame.cursorCol = column;
}

void writeChar(unsigned char ch) {
    Frame& frame = console.frame;
    if (frame.cursorCol >= kPendingWrap) lineEnd();
    frame.cells[static_cast<std::size_t>(frame.cursorRow - 1)][static_cast<std::size_t>(frame.cursorCol - 1)] =
        Cell{ch, console.attribute};
    // Column 80 is followed by the pending-wrap column rather than by the next
    // row, so that a text filling the row exactly and then a line end leave no
    // empty row between.
    ++frame.cursorCol;
}

void lineEnd() {
    Frame& frame = console.frame;
    frame.cursorCol = 1;
    if (frame.cursorRow > kWindowRows) frame.cursorRow = kWindowRows;
    if (frame.cursorRow == kWindowRows)
        scrollWindow();
    else
        ++frame.cursorRow;
}

void placeItem(int length) {
    const int column = console.frame.cursorCol;
    if (length <= 0 || column == 1) return;
    const int room = kCols - (column - 1);
    if (length > room) lineEnd();
}

void printText(std::string_view text) {
    placeItem(static_cast<int>(text.size()));
    // The program's own texts hold no control bytes. Should one carry a line
    // break all the same, it breaks the line (CR LF counting once) instead of
    // leaving a stray glyph; every other byte shows as its code-page glyph.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (isLineEndByte(ch)) {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lineEnd();
            continue;
        }
        writeChar(ch);
    }
}

void printLine(std::string_view text) {
    printText(text);
    lineEnd();
}

const Frame& currentFrame() { return console.frame; }
Frame& mutableFrame() { return console.frame; }
int currentAttribute() { return console.attribute; }

void showCursor(CursorShape shape) {
    console.frame.cursorVisible = true;
    console.frame.cursorShape = shape;
}

void hideCursor() { console.frame.cursorVisible = false; }

void attachDisplay(Display* display) { console.display = display; }
Display* attachedDisplay() { return console.display; }

void presentScreen() {
    if (console.display != nullptr) console.display->present(console.frame);
}

void ringBell() {
    if (console.display != nullptr) console.display->bell();
}

void resetConsole() { console = Console{}; }

}  // namespace shuntcalc
