#include "console/screen/screen.h"

#include <memory>

#include "base/fault.h"

namespace shuntcalc {

namespace {

constexpr int kMaxForeground = 31;  // 16..31 are the colours 0..15 blinking
constexpr int kMaxBackground = 15;  // 8..15 look like 0..7
constexpr int kPendingWrap = kCols + 1;

}  // namespace

// A console's state. The program draws into its console's frame only; a
// display, when attached, mirrors it onto the user's terminal.
struct ConsoleState {
    Frame frame;
    int foreground = 7;
    int background = 0;
    std::uint8_t attribute = 0x07;
    bool textMode = false;  // false until the first setTextMode switches to 80 x 25 colour
    Display* display = nullptr;
};

namespace {

// The program's console, and the one the text operations draw on: the
// program's, or while an OwnConsole lives, that one's.
ConsoleState programConsole;
ConsoleState* active = &programConsole;

std::uint8_t attributeFor(int foreground, int background) {
    int attr = (background % 8) * 16 + (foreground % 16);
    if (foreground >= 16) attr += 128;
    return static_cast<std::uint8_t>(attr);
}

Cell blankCell() { return Cell{' ', active->attribute}; }

void fillRow(int row, Cell cell) { active->frame.cells[static_cast<std::size_t>(row - 1)].fill(cell); }

// Only the text window moves; row 25 keeps whatever clearScreen left there.
void scrollWindow() {
    auto& cells = active->frame.cells;
    for (int row = 1; row < kWindowRows; ++row)
        cells[static_cast<std::size_t>(row - 1)] = cells[static_cast<std::size_t>(row)];
    fillRow(kWindowRows, blankCell());
}

bool isLineEndByte(unsigned char ch) { return ch == '\r' || ch == '\n'; }

}  // namespace

void setTextMode() {
    // Already in the mode: the call must not disturb the screen, because the
    // fault exit calls it right after clearing in the working colours.
    if (active->textMode) return;
    active->textMode = true;
    active->foreground = 7;
    active->background = 0;
    active->attribute = attributeFor(7, 0);
    for (int row = 1; row <= kRows; ++row) fillRow(row, blankCell());
    active->frame.cursorRow = 1;
    active->frame.cursorCol = 1;
}

void setColor(int foreground) { setColor(foreground, active->background); }

void setColor(int foreground, int background) {
    if (foreground < 0 || foreground > kMaxForeground || background < 0 || background > kMaxBackground)
        raiseFault(kIllegalFunctionCall);
    active->foreground = foreground;
    active->background = background;
    active->attribute = attributeFor(foreground, background);
}

void clearScreen() {
    if (active->display != nullptr) active->display->aboutToClear(active->frame);
    for (int row = 1; row <= kRows; ++row) fillRow(row, blankCell());
    active->frame.cursorRow = 1;
    active->frame.cursorCol = 1;
}

void setColumn(int column) {
    if (column < 1 || column > kCols) raiseFault(kIllegalFunctionCall);
    active->frame.cursorCol = column;
}

void writeChar(unsigned char ch) {
    Frame& frame = active->frame;
    if (frame.cursorCol >= kPendingWrap) lineEnd();
    frame.cells[static_cast<std::size_t>(frame.cursorRow - 1)][static_cast<std::size_t>(frame.cursorCol - 1)] =
        Cell{ch, active->attribute};
    // Column 80 is followed by the pending-wrap column rather than by the next
    // row, so that a text filling the row exactly and then a line end leave no
    // empty row between.
    ++frame.cursorCol;
}

void lineEnd() {
    Frame& frame = active->frame;
    frame.cursorCol = 1;
    if (frame.cursorRow > kWindowRows) frame.cursorRow = kWindowRows;
    if (frame.cursorRow == kWindowRows)
        scrollWindow();
    else
        ++frame.cursorRow;
}

void placeItem(int length) {
    const int column = active->frame.cursorCol;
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

const Frame& currentFrame() { return active->frame; }
Frame& mutableFrame() { return active->frame; }
int currentAttribute() { return active->attribute; }

void showCursor(CursorShape shape) {
    active->frame.cursorVisible = true;
    active->frame.cursorShape = shape;
}

void hideCursor() { active->frame.cursorVisible = false; }

void attachDisplay(Display* display) { active->display = display; }
Display* attachedDisplay() { return active->display; }

void presentScreen() {
    if (active->display != nullptr) active->display->present(active->frame);
}

void ringBell() {
    if (active->display != nullptr) active->display->bell();
}

void resetConsole() { *active = ConsoleState{}; }

OwnConsole::OwnConsole() : state_(std::make_unique<ConsoleState>()), previous_(active) { active = state_.get(); }

OwnConsole::~OwnConsole() { active = previous_; }

}  // namespace shuntcalc
