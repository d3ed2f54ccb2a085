#include "console/prompt/line_editor.h"

#include <algorithm>

#include "console/keyboard/scan_codes.h"
#include "console/screen/screen.h"

namespace shuntcalc {

namespace {

// Character bytes with an editing meaning.
constexpr std::uint8_t kCtrlB = 2;   // word left
constexpr std::uint8_t kCtrlC = 3;   // break
constexpr std::uint8_t kCtrlE = 5;   // erase to the end
constexpr std::uint8_t kCtrlF = 6;   // word right
constexpr std::uint8_t kCtrlG = 7;   // beep
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kCtrlEnter = 10;
constexpr std::uint8_t kCtrlK = 11;  // home
constexpr std::uint8_t kCtrlL = 12;  // beep
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kCtrlN = 14;  // end
constexpr std::uint8_t kCtrlR = 18;  // insert on/off
constexpr std::uint8_t kCtrlT = 20;  // function-key labels elsewhere; nothing here
constexpr std::uint8_t kCtrlU = 21;  // erase all
constexpr std::uint8_t kEsc = 27;

// PC scan codes with an editing meaning.
constexpr std::uint8_t kScanHome = padScans(PadKey::Home).plain;
constexpr std::uint8_t kScanLeft = padScans(PadKey::Left).plain;
constexpr std::uint8_t kScanRight = padScans(PadKey::Right).plain;
constexpr std::uint8_t kScanEnd = padScans(PadKey::End).plain;
constexpr std::uint8_t kScanInsert = padScans(PadKey::Insert).plain;
constexpr std::uint8_t kScanDelete = padScans(PadKey::Delete).plain;
constexpr std::uint8_t kScanCtrlLeft = padScans(PadKey::Left).ctrl;
constexpr std::uint8_t kScanCtrlRight = padScans(PadKey::Right).ctrl;
constexpr std::uint8_t kScanCtrlEnd = padScans(PadKey::End).ctrl;
constexpr std::uint8_t kScanF1 = functionScans(1).plain;
constexpr std::uint8_t kScanF10 = functionScans(10).plain;
constexpr std::uint8_t kScanF11 = functionScans(11).plain;
constexpr std::uint8_t kScanF12 = functionScans(12).plain;

constexpr int kTabWidth = 8;

// The control characters that are typed as their glyphs rather than edit.
bool isTypedControl(std::uint8_t byte) {
    switch (byte) {
        case 1: case 4: case 15: case 16: case 17: case 19:
        case 22: case 23: case 24: case 25: case 26:
            return true;
        default:
            return false;
    }
}

// The word moves know only Latin letters and digits: a Cyrillic letter
// separates words like any punctuation.
bool isWordByte(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

void markChanged(EditStep& step, std::size_t index) { step.changedFrom = std::min(step.changedFrom, index); }

// Types one character at the edit position; false (and a beep) when the
// line is full.
bool typeChar(LineEditor& ed, EditStep& step, std::uint8_t byte) {
    const bool grows = ed.insert || ed.pos == ed.text.size();
    if (grows && ed.text.size() >= kMaxLineLength) {
        ++step.bells;
        return false;
    }
    markChanged(step, ed.pos);
    if (ed.insert)
        ed.text.insert(ed.pos, 1, static_cast<char>(byte));
    else if (ed.pos < ed.text.size())
        ed.text[ed.pos] = static_cast<char>(byte);
    else
        ed.text.push_back(static_cast<char>(byte));
    ++ed.pos;
    return true;
}

void typeTab(LineEditor& ed, EditStep& step) {
    const std::size_t blanks = kTabWidth - ed.pos % kTabWidth;
    for (std::size_t i = 0; i < blanks; ++i)
        if (!typeChar(ed, step, ' ')) return;
}

void backspace(LineEditor& ed, EditStep& step) {
    if (ed.text.empty()) return;
    // At the first position there is nothing before the cursor: the
    // character under it goes instead.
    if (ed.pos > 0) --ed.pos;
    if (ed.pos >= ed.text.size()) return;
    ed.text.erase(ed.pos, 1);
    markChanged(step, ed.pos);
}

void deleteAtCursor(LineEditor& ed, EditStep& step) {
    if (ed.pos >= ed.text.size()) return;
    ed.text.erase(ed.pos, 1);
    markChanged(step, ed.pos);
}

void moveTo(LineEditor& ed, std::size_t pos) {
    ed.pos = pos;
    ed.insert = false;
}

void moveRight(LineEditor& ed, EditStep& step) {
    ed.insert = false;
    if (ed.pos < ed.text.size()) {
        ++ed.pos;
        return;
    }
    typeChar(ed, step, ' ');
}

void wordLeft(LineEditor& ed) {
    std::size_t pos = ed.pos;
    while (pos > 0 && !isWordByte(ed.text[pos - 1])) --pos;
    while (pos > 0 && isWordByte(ed.text[pos - 1])) --pos;
    moveTo(ed, pos);
}

void wordRight(LineEditor& ed) {
    std::size_t pos = ed.pos;
    while (pos < ed.text.size() && isWordByte(ed.text[pos])) ++pos;
    while (pos < ed.text.size() && !isWordByte(ed.text[pos])) ++pos;
    moveTo(ed, pos);
}

void eraseToEnd(LineEditor& ed, EditStep& step) {
    ed.insert = false;
    if (ed.pos >= ed.text.size()) return;
    ed.text.erase(ed.pos);
    markChanged(step, ed.pos);
}

void eraseAll(LineEditor& ed, EditStep& step) {
    ed.insert = false;
    ed.pos = 0;
    if (ed.text.empty()) return;
    ed.text.clear();
    markChanged(step, 0);
}

EditStep applyCharacter(LineEditor& ed, std::uint8_t byte) {
    EditStep step;
    if (byte >= 32 || isTypedControl(byte)) {
        typeChar(ed, step, byte);
        return step;
    }
    switch (byte) {
        case kEnter:
            ed.insert = false;
            step.outcome = EditOutcome::Enter;
            break;
        case kCtrlC:
            step.outcome = EditOutcome::Break;
            break;
        case kBackspace: backspace(ed, step); break;
        case kTab: typeTab(ed, step); break;
        case kCtrlEnter: ed.insert = false; break;
        case kCtrlK: moveTo(ed, 0); break;
        case kCtrlN: moveTo(ed, ed.text.size()); break;
        case kCtrlB: wordLeft(ed); break;
        case kCtrlF: wordRight(ed); break;
        case kCtrlE: eraseToEnd(ed, step); break;
        case kEsc:
        case kCtrlU: eraseAll(ed, step); break;
        case kCtrlR: ed.insert = !ed.insert; break;
        case kCtrlT: break;
        case kCtrlG:
        case kCtrlL:
        default:
            // Ctrl+G and Ctrl+L, and the few control bytes with no use here
            // (Ctrl+@, Ctrl+\ and the like), are refused keys.
            ++step.bells;
            break;
    }
    return step;
}

bool isPlainFunctionKey(std::uint8_t scan) {
    return (scan >= kScanF1 && scan <= kScanF10) || scan == kScanF11 || scan == kScanF12;
}

EditStep applyScanCode(LineEditor& ed, std::uint8_t scan) {
    EditStep step;
    switch (scan) {
        case kScanHome: moveTo(ed, 0); break;
        case kScanEnd: moveTo(ed, ed.text.size()); break;
        case kScanLeft: moveTo(ed, ed.pos > 0 ? ed.pos - 1 : 0); break;
        case kScanRight: moveRight(ed, step); break;
        case kScanCtrlLeft: wordLeft(ed); break;
        case kScanCtrlRight: wordRight(ed); break;
        case kScanCtrlEnd: eraseToEnd(ed, step); break;
        case kScanInsert: ed.insert = !ed.insert; break;
        case kScanDelete: deleteAtCursor(ed, step); break;
        default:
            // Plain F1 to F12 do nothing, silently; every other key without a
            // character (Up, Down, Page Up/Down, Ctrl+Home, Shift+Tab, Alt
            // combinations, modified function keys, ...) is refused.
            if (!isPlainFunctionKey(scan)) ++step.bells;
            break;
    }
    return step;
}

// Cell `index` of the line (not the end position): row and column.
ScreenPos cellPos(const LineEditor& ed, std::size_t index) {
    const std::size_t offset = static_cast<std::size_t>(ed.startCol - 1) + index;
    return {ed.startRow + static_cast<int>(offset / kCols), static_cast<int>(offset % kCols) + 1};
}

}  // namespace

LineEditor startEditing(int row, int col) {
    LineEditor ed;
    ed.startRow = row;
    ed.startCol = std::clamp(col, 1, kCols);
    return ed;
}

EditStep applyKey(LineEditor& editor, const Key& key) {
    switch (key.kind) {
        case KeyKind::Character:
            return applyCharacter(editor, key.byte);
        case KeyKind::ScanCode:
            return applyScanCode(editor, key.scan);
        case KeyKind::Break:
            return {EditOutcome::Break, 0, std::string::npos};
        case KeyKind::Unmappable:
            return {EditOutcome::Continue, 1, std::string::npos};
        case KeyKind::Inert:
        case KeyKind::ModifierOnly:
            break;
    }
    return {};
}

ScreenPos screenPosOf(const LineEditor& editor, std::size_t index) {
    // The end of a text that fills its last row exactly is the pending-wrap
    // column of that row: the next character typed starts the next row.
    if (index > 0 && index == editor.text.size() &&
        (static_cast<std::size_t>(editor.startCol - 1) + index) % kCols == 0) {
        const ScreenPos last = cellPos(editor, index - 1);
        return {last.row, kCols + 1};
    }
    return cellPos(editor, index);
}

void showLine(LineEditor& editor, std::size_t from) {
    const std::size_t length = editor.text.size();
    const std::size_t cells = std::max(length, editor.shown);
    int bottom = std::max(editor.startRow, screenPosOf(editor, editor.pos).row);
    if (cells > 0) bottom = std::max(bottom, cellPos(editor, cells - 1).row);
    // The line has grown below the text window: scroll as any output would,
    // so that the whole line stays in view.
    Frame& frame = mutableFrame();
    for (; bottom > kWindowRows; --bottom) {
        frame.cursorRow = kWindowRows;
        lineEnd();
        --editor.startRow;
    }
    if (from < cells) {
        const ScreenPos start = cellPos(editor, from);
        frame.cursorRow = start.row;
        frame.cursorCol = start.col;
        for (std::size_t i = from; i < cells; ++i)
            writeChar(i < length ? static_cast<unsigned char>(editor.text[i]) : ' ');
    }
    editor.shown = length;
    const ScreenPos cursor = screenPosOf(editor, editor.pos);
    frame.cursorRow = cursor.row;
    frame.cursorCol = cursor.col;
}

CursorShape editorCursorShape(const LineEditor& editor) {
    return editor.insert ? CursorShape::HalfBlock : CursorShape::Underline;
}

}  // namespace shuntcalc
