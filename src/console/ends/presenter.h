#pragma once
// The program's screen as the bytes an xterm-like terminal draws it from.
// Every present compares the frame with what the terminal already shows and
// sends only the difference, in one write to a byte sink: cursor moves only
// where a run of changed cells breaks, colour changes only where the
// attribute changes, and on a terminal that erases in colour, runs of blanks
// as erases. Where the bytes go (a terminal's descriptor, the web host's
// emulator) is the sink's business.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/ends/byte_sink.h"
#include "console/ends/terminal_caps.h"
#include "console/screen/frame.h"

namespace shuntcalc {

// The bytes that give a terminal its ordinary settings back (attributes
// reset, its own cursor shape, auto-wrap on, the cursor visible) and leave
// the cursor in column 1 of `row`, or with `lineBelow` at the start of the
// line below that row (row 0: the top-left corner, no line feed; a negative
// row: nothing drawn yet, so the cursor stays where it is). Writes at
// most kRestoreBytesSize bytes into `buf` and returns how many. No
// allocation: a signal handler builds its hand-back with it too.
inline constexpr std::size_t kRestoreBytesSize = 40;
std::size_t restoreBytes(char* buf, int row, bool lineBelow) noexcept;

class Presenter {
public:
    // `glyphs` holds the bytes for each code-page-866 byte in the terminal's
    // charset. The window starts as 80 x 25.
    Presenter(ByteSink& sink, std::array<std::string, 256> glyphs, TerminalCaps caps);

    // Makes the terminal show the frame.
    void present(const Frame& frame);
    // Present the last frame again (after windowChanged: all of it).
    void refresh();
    void bell();

    // The window has (or may have) changed size, been reflowed or drawn
    // over: the next present trusts nothing the terminal showed and redraws
    // everything, cursor state included, for a window of rows x cols.
    void windowChanged(int rows, int cols);

    // The row where the terminal's cursor should be left when the program
    // ends, as the terminal numbers it (a signal handler reads it).
    int endCursorRow() const noexcept { return endCursorRow_.load(std::memory_order_relaxed); }
    // The last row of the window that may show text, 0 when none does (a
    // signal handler reads it: the shell is to go on below it).
    int lastTextRow() const noexcept { return textEndRow_.load(std::memory_order_relaxed); }
    // restoreBytes for the end of the program, at column 1 of endCursorRow().
    std::string closingBytes() const;

    // Text of the notice shown instead of the screen when the window is too small.
    static constexpr std::string_view kTooSmallNotice = "shuntcalc needs a window of at least 80x24";

private:
    void presentNotice(std::string& out);
    void fullClear(const Frame& frame, std::string& out);
    void moveTo(int row, int col, std::string& out);
    void setAttribute(std::uint8_t attr, std::string& out);
    void drawCells(const Frame& frame, bool everyCell, std::string& out);
    int eraseBlanks(const Frame& frame, int row, int col, std::string& out);
    void appendColour(int pc, bool background, std::string& params) const;
    void placeCursor(const Frame& frame, std::string& out);
    void send(const std::string& bytes);
    void sendShowing(const std::string& bytes, int textRow);
    int lastTextRowOf(const Frame& frame) const;
    bool looksSame(const Cell& want, const Cell& shown) const;
    bool attributeFits(const Cell& cell) const;

    ByteSink& sink_;
    std::array<std::string, 256> glyphs_;
    TerminalCaps caps_;

    int winRows_ = kRows;
    int winCols_ = kCols;
    bool mustRedraw_ = false;  // the window changed: the next present draws even the same frame

    Frame last_{};          // the frame most recently asked for
    bool haveLast_ = false;
    Frame shown_{};         // what the terminal is known to show (cells only)
    bool shownValid_ = false;  // false: the next present clears and draws everything
    bool showingNotice_ = false;

    int termRow_ = 0;       // the terminal's cursor; 0: not known
    int termCol_ = 0;
    int termAttr_ = -1;     // the terminal's current SGR as a PC attribute; -1: not known
    int cursorVisible_ = -1;  // -1: not known
    int cursorShape_ = -1;
    std::atomic<int> endCursorRow_{1};
    std::atomic<int> textEndRow_{-1};  // -1 until the first frame goes out
    int shownTextRow_ = 0;   // the last row with text once the last write is through
    int noticeTextRows_ = 0;
};

}  // namespace shuntcalc
