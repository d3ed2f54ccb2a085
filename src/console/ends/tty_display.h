#pragma once
// The program's screen on a real terminal. Every present compares the frame
// with what the terminal already shows and sends only the difference, in one
// write: cursor moves only where a run of changed cells breaks, colour
// changes only where the attribute changes, and on a terminal that erases in
// colour, runs of blanks as erases.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "console/ends/byte_sink.h"
#include "console/ends/charset.h"
#include "console/ends/terminal_caps.h"
#include "console/screen/display.h"
#include "console/screen/frame.h"

namespace shuntcalc {

// Called from the SIGWINCH handler and after a stop and resume
// (async-signal-safe): the next present measures the window again and
// redraws it all, cursor state included.
void markWindowResized() noexcept;

class TtyDisplay : public Display {
public:
    // Writes to fd in the given charset, relying on no more than `caps` (by
    // default: no bce, the terminal's 16 colours). The window size is read
    // from fd; an fd that is no terminal counts as a window of 80 x 25.
    explicit TtyDisplay(int fd, std::string_view charsetName = "UTF-8", TerminalCaps caps = {});
    // Writes UTF-8 to a sink that feeds a terminal emulator of a fixed 80 x 25
    // window (no window to measure, no resizes).
    TtyDisplay(ByteSink& sink, TerminalCaps caps);

    void present(const Frame& frame) override;
    void aboutToClear(const Frame&) override {}  // the next present shows the cleared screen
    void bell() override;
    bool isTerminal() const override { return true; }

    // Present the last frame again: after a resize this redraws everything.
    void refresh();

    // The row where the terminal's cursor should be left when the program
    // ends, as the terminal numbers it (a signal handler reads it).
    int endCursorRow() const noexcept { return endCursorRow_.load(std::memory_order_relaxed); }

    // The bytes that give the terminal back its ordinary settings, with the
    // cursor at column 1 of endCursorRow(). Used by closeTerminal.
    std::string restoreBytes() const;

    // Every byte sent so far (presents, notices and bells).
    std::size_t bytesWritten() const { return bytesWritten_; }

    int windowRows() const { return winRows_; }
    int windowCols() const { return winCols_; }

    // Text of the notice shown instead of the screen when the window is too small.
    static constexpr std::string_view kTooSmallNotice = "shuntcalc needs a window of at least 80x24";

private:
    void measureWindow();
    void presentNotice(std::string& out);
    void fullClear(const Frame& frame, std::string& out);
    void moveTo(int row, int col, std::string& out);
    void setAttribute(std::uint8_t attr, std::string& out);
    void drawCells(const Frame& frame, bool everyCell, std::string& out);
    int eraseBlanks(const Frame& frame, int row, int col, std::string& out);
    void appendColour(int pc, bool background, std::string& params) const;
    void placeCursor(const Frame& frame, std::string& out);
    void send(const std::string& bytes);
    bool looksSame(const Cell& want, const Cell& shown) const;
    bool attributeFits(const Cell& cell) const;

    int fd_;  // -1: a sink without a window to measure
    TerminalCaps caps_;
    std::unique_ptr<ByteSink> ownedSink_;
    ByteSink* sink_;
    std::array<std::string, 256> glyphs_;

    int winRows_ = kRows;
    int winCols_ = kCols;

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
    std::size_t bytesWritten_ = 0;
};

}  // namespace shuntcalc
