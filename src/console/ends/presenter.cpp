#include "console/ends/presenter.h"

#include <algorithm>
#include <utility>

#include "console/ends/pc_colours.h"

namespace shuntcalc {

namespace {

constexpr int kMinRows = kWindowRows;  // row 25 only ever holds blanks: a 24-row window loses nothing
constexpr int kMinCols = kCols;

int foregroundOf(int attr) { return attr & 0x0F; }
int backgroundOf(int attr) { return (attr >> 4) & 0x07; }
bool blinks(int attr) { return (attr & 0x80) != 0; }

bool isBlank(std::uint8_t ch) { return ch == ' ' || ch == 0; }

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

std::string cursorPosition(int row, int col) {
    if (row == 1 && col == 1) return "\x1b[H";
    std::string s = "\x1b[" + std::to_string(row);
    if (col != 1) s += ";" + std::to_string(col);
    return s + "H";
}

std::string relativeMove(int count, char direction) {
    std::string s = "\x1b[";
    if (count != 1) s += std::to_string(count);
    return s + direction;
}

}  // namespace

std::size_t restoreBytes(char* buf, int row, bool lineBelow) noexcept {
    constexpr std::string_view kSettings = "\x1b[0m\x1b[0 q\x1b[?7h\x1b[?25h";
    std::size_t n = 0;
    for (char c : kSettings) buf[n++] = c;
    if (row < 0) return n;
    buf[n++] = '\x1b';
    buf[n++] = '[';
    // CUP without a row is row 1: written out only where a line feed follows.
    if (row > 1 || (lineBelow && row == 1)) {
        char digits[8];
        int len = 0;
        for (int r = row; r > 0 && len < 7; r /= 10) digits[len++] = static_cast<char>('0' + r % 10);
        while (len > 0) buf[n++] = digits[--len];
    }
    buf[n++] = 'H';
    // On the last row of the window the line feed scrolls.
    if (lineBelow && row > 0) {
        buf[n++] = '\r';
        buf[n++] = '\n';
    }
    return n;
}

Presenter::Presenter(ByteSink& sink, std::array<std::string, 256> glyphs, TerminalCaps caps)
    : sink_(sink), glyphs_(std::move(glyphs)), caps_(caps) {}

void Presenter::windowChanged(int rows, int cols) {
    // The terminal may have reflowed or lost what it showed, and after a
    // stop and resume the shell has had it: trust nothing about it.
    winRows_ = rows;
    winCols_ = cols;
    mustRedraw_ = true;
    shownValid_ = false;
    showingNotice_ = false;  // a notice still up names the old size, and may have been reflowed
    termRow_ = 0;
    termAttr_ = -1;
    cursorVisible_ = -1;
    cursorShape_ = -1;
}

void Presenter::present(const Frame& frame) {
    // The keyboard presents before every wait: most of those find nothing new.
    if (!mustRedraw_ && haveLast_ && &frame != &last_ && frame == last_) return;
    if (&frame != &last_) last_ = frame;
    haveLast_ = true;
    mustRedraw_ = false;

    std::string out;
    if (winRows_ < kMinRows || winCols_ < kMinCols) {
        if (!showingNotice_) presentNotice(out);
        sendShowing(out, noticeTextRows_);
        return;
    }
    if (showingNotice_) {
        showingNotice_ = false;
        shownValid_ = false;
    }
    if (!frame.cursorVisible && cursorVisible_ != 0) {
        // Hide it before drawing so that it does not run along with the output.
        out += "\x1b[?25l";
        cursorVisible_ = 0;
    }
    // Without bce the clear leaves the default background: every cell is
    // written once, blanks included.
    bool everyCell = false;
    if (!shownValid_) {
        fullClear(frame, out);
        everyCell = !caps_.erasesInColour;
    }
    drawCells(frame, everyCell, out);
    placeCursor(frame, out);
    sendShowing(out, lastTextRowOf(frame));
}

// While the bytes go out, the text of the old screen and of the new one may
// both show.
void Presenter::sendShowing(const std::string& bytes, int textRow) {
    textEndRow_.store(std::max(textRow, shownTextRow_), std::memory_order_relaxed);
    send(bytes);
    textEndRow_.store(textRow, std::memory_order_relaxed);
    shownTextRow_ = textRow;
}

int Presenter::lastTextRowOf(const Frame& frame) const {
    for (int r = std::min(winRows_, kRows); r >= 1; --r)
        for (const Cell& cell : frame.cells[static_cast<std::size_t>(r - 1)])
            if (glyphs_[cell.ch] != " ") return r;
    return 0;
}

void Presenter::refresh() {
    if (haveLast_) present(last_);
}

void Presenter::presentNotice(std::string& out) {
    out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    out += kTooSmallNotice;
    out += "\r\n(this one is " + std::to_string(winCols_) + "x" + std::to_string(winRows_) + ")\r\n";
    showingNotice_ = true;
    shownValid_ = false;
    termRow_ = 0;
    termAttr_ = -1;
    cursorVisible_ = 0;
    // Long enough lines wrap in a narrow window: leave the shell some room below them.
    int lines = 1 + static_cast<int>(kTooSmallNotice.size()) / std::max(winCols_, 1) + 1;
    noticeTextRows_ = std::min(lines, winRows_);
    endCursorRow_.store(std::min(lines + 1, winRows_), std::memory_order_relaxed);
}

void Presenter::fullClear(const Frame& frame, std::string& out) {
    // Clear in the attribute most cells want: with bce those cells then need
    // no drawing. (The clear is still needed without bce, for the part of a
    // larger window that the frame does not cover.)
    std::array<int, 256> counts{};
    int drawRows = std::min(winRows_, kRows);
    for (int r = 0; r < drawRows; ++r)
        for (const Cell& cell : frame.cells[static_cast<std::size_t>(r)]) ++counts[cell.attr];
    auto common = static_cast<std::uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());

    setAttribute(common, out);
    out += "\x1b[H\x1b[2J";
    termRow_ = 1;
    termCol_ = 1;
    for (auto& row : shown_.cells)
        for (Cell& cell : row) cell = Cell{' ', common};
    shownValid_ = true;
}

bool Presenter::looksSame(const Cell& want, const Cell& shown) const {
    if (isBlank(want.ch) && isBlank(shown.ch)) return backgroundOf(want.attr) == backgroundOf(shown.attr);
    if (want.attr != shown.attr) return false;
    return want.ch == shown.ch || glyphs_[want.ch] == glyphs_[shown.ch];
}

// A blank shows only its background: it can go out in any attribute that has it.
bool Presenter::attributeFits(const Cell& cell) const {
    if (termAttr_ < 0) return false;
    if (termAttr_ == cell.attr) return true;
    return isBlank(cell.ch) && backgroundOf(termAttr_) == backgroundOf(cell.attr);
}

void Presenter::setAttribute(std::uint8_t attr, std::string& out) {
    if (termAttr_ == attr) return;
    std::string params;
    auto add = [&](auto append) {
        if (!params.empty()) params += ';';
        append();
    };
    // Without colours only the blinking shows; the terminal's attribute is
    // still counted as the cell's, so that the rest of the drawing is alike.
    const bool coloured = caps_.colours != ColourDepth::None;
    if (termAttr_ < 0) {
        params = "0";
        if (blinks(attr)) add([&] { params += "5"; });
        if (coloured) {
            add([&] { appendColour(foregroundOf(attr), false, params); });
            add([&] { appendColour(backgroundOf(attr), true, params); });
        }
    } else {
        if (blinks(attr) != blinks(termAttr_)) add([&] { params += blinks(attr) ? "5" : "25"; });
        if (coloured && foregroundOf(attr) != foregroundOf(termAttr_))
            add([&] { appendColour(foregroundOf(attr), false, params); });
        if (coloured && backgroundOf(attr) != backgroundOf(termAttr_))
            add([&] { appendColour(backgroundOf(attr), true, params); });
    }
    if (!params.empty()) out += "\x1b[" + params + "m";
    termAttr_ = attr;
}

void Presenter::appendColour(int pc, bool background, std::string& params) const {
    // A terminal that takes 24-bit colours need not go through its own palette.
    if (caps_.colours == ColourDepth::Rgb24) {
        const Rgb& rgb = kPcColours[pc & 15];
        params += background ? "48;2;" : "38;2;";
        appendNumber(params, rgb.red);
        params += ';';
        appendNumber(params, rgb.green);
        params += ';';
        appendNumber(params, rgb.blue);
        return;
    }
    if (background) appendNumber(params, 40 + ansiColour(pc));
    else appendNumber(params, (pc < 8 ? 30 : 90) + ansiColour(pc));
}

void Presenter::moveTo(int row, int col, std::string& out) {
    if (termRow_ == row && termCol_ == col) return;
    std::string best = cursorPosition(row, col);
    if (termRow_ == row && termCol_ > 0) {
        std::string rel = col > termCol_ ? relativeMove(col - termCol_, 'C') : relativeMove(termCol_ - col, 'D');
        if (rel.size() < best.size()) best = rel;
    }
    out += best;
    termRow_ = row;
    termCol_ = col;
}

// On a terminal that erases in colour, a run of changed blanks at the
// cursor as an erase: to the end of the row EL (3 bytes), inside the row ECH
// and a jump over the erased cells. The cursor stays where it is. Returns how
// many cells were erased, 0 when spaces are as cheap.
int Presenter::eraseBlanks(const Frame& frame, int row, int col, std::string& out) {
    const auto& wantRow = frame.cells[static_cast<std::size_t>(row - 1)];
    auto& shownRow = shown_.cells[static_cast<std::size_t>(row - 1)];
    const int background = backgroundOf(wantRow[static_cast<std::size_t>(col - 1)].attr);
    int runEnd = col;       // the last blank of this background from col on
    int lastChanged = col;  // the last of them the terminal does not show yet
    for (int c = col; c <= kCols; ++c) {
        const Cell& cell = wantRow[static_cast<std::size_t>(c - 1)];
        if (!isBlank(cell.ch) || backgroundOf(cell.attr) != background) break;
        runEnd = c;
        if (!looksSame(cell, shownRow[static_cast<std::size_t>(c - 1)])) lastChanged = c;
    }
    // What the spaces would cost: every cell up to the last changed one.
    const auto spaces = static_cast<std::size_t>(lastChanged - col + 1);
    std::string erase;
    int erased = 0;
    if (runEnd == kCols) {
        // Beyond column 80 of a wider window lie blanks outside the frame:
        // erasing them too does no harm.
        erase = "\x1b[K";
        erased = kCols - col + 1;
        if (spaces <= erase.size()) return 0;
    } else {
        erased = lastChanged - col + 1;
        erase = "\x1b[" + std::to_string(erased) + "X";
        if (spaces <= erase.size() + relativeMove(erased, 'C').size()) return 0;
    }
    out += erase;
    for (int c = col; c < col + erased; ++c) shownRow[static_cast<std::size_t>(c - 1)] = wantRow[static_cast<std::size_t>(c - 1)];
    return erased;
}

void Presenter::drawCells(const Frame& frame, bool everyCell, std::string& out) {
    int drawRows = std::min(winRows_, kRows);
    for (int r = 1; r <= drawRows; ++r) {
        const auto& wantRow = frame.cells[static_cast<std::size_t>(r - 1)];
        auto& shownRow = shown_.cells[static_cast<std::size_t>(r - 1)];
        for (int c = 1; c <= kCols; ++c) {
            const Cell& want = wantRow[static_cast<std::size_t>(c - 1)];
            if (!everyCell && looksSame(want, shownRow[static_cast<std::size_t>(c - 1)])) continue;

            // A short gap of unchanged cells in the current colours is cheaper
            // to write again than to jump over.
            bool bridged = false;
            if (termRow_ == r && termCol_ > 0 && termCol_ < c && c - termCol_ <= 4) {
                std::string gap;
                bool fits = true;
                for (int g = termCol_; g < c && fits; ++g) {
                    const Cell& cell = wantRow[static_cast<std::size_t>(g - 1)];
                    fits = attributeFits(cell);
                    gap += glyphs_[cell.ch];
                }
                if (fits && gap.size() < relativeMove(c - termCol_, 'C').size()) {
                    out += gap;
                    termCol_ = c;
                    bridged = true;
                }
            }
            if (!bridged) moveTo(r, c, out);
            if (!attributeFits(want)) setAttribute(want.attr, out);

            if (caps_.erasesInColour && isBlank(want.ch)) {
                if (int erased = eraseBlanks(frame, r, c, out); erased > 0) {
                    c += erased - 1;
                    continue;
                }
            }

            // The terminal's very last cell: with auto-wrap on, some terminals
            // scroll as soon as it is written.
            bool lastCell = r == winRows_ && c == winCols_;
            if (lastCell) out += "\x1b[?7l";
            out += glyphs_[want.ch];
            if (lastCell) out += "\x1b[?7h";

            shownRow[static_cast<std::size_t>(c - 1)] = want;
            if (c == kCols) termRow_ = 0;  // pending wrap, or column 81 of a wider window: not trusted
            else ++termCol_;
        }
    }
}

void Presenter::placeCursor(const Frame& frame, std::string& out) {
    int drawRows = std::min(winRows_, kRows);
    int row = std::clamp(frame.cursorRow, 1, drawRows);
    endCursorRow_.store(row, std::memory_order_relaxed);
    if (!frame.cursorVisible) return;

    // The pending-wrap column 81 shows in column 80.
    moveTo(row, std::clamp(frame.cursorCol, 1, kCols), out);
    int shape = static_cast<int>(frame.cursorShape);
    if (cursorShape_ != shape) {
        // DECSCUSR: 4 steady underline; 2 steady block, the nearest a terminal
        // comes to the PC's lower half block.
        out += frame.cursorShape == CursorShape::Underline ? "\x1b[4 q" : "\x1b[2 q";
        cursorShape_ = shape;
    }
    if (cursorVisible_ != 1) {
        out += "\x1b[?25h";
        cursorVisible_ = 1;
    }
}

void Presenter::bell() { send("\a"); }

std::string Presenter::closingBytes() const {
    char buf[kRestoreBytesSize];
    return std::string(buf, restoreBytes(buf, endCursorRow(), false));
}

void Presenter::send(const std::string& bytes) {
    if (!bytes.empty()) sink_.write(bytes);
}

}  // namespace shuntcalc
