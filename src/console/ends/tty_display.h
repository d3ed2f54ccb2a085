#pragma once
// The program's screen on a real terminal. Every present compares the frame
// with what the terminal already shows and sends only the difference, in one
// write: cursor moves only where a run of changed cells breaks, colour
// changes only where the attribute changes, and on a terminal that erases in
// colour, runs of blanks as erases.

#include <signal.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/ends/byte_sink.h"
#include "console/ends/charset.h"
#include "console/ends/terminal_caps.h"
#include "console/ends/output_failure.h"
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

    // The last row of the window that may show text, 0 when none does (a
    // signal handler reads it: the shell is to go on below it).
    int lastTextRow() const noexcept { return textEndRow_.load(std::memory_order_relaxed); }

    // The bytes that give the terminal back its ordinary settings, with the
    // cursor at column 1 of endCursorRow(). Used by closeTerminal.
    std::string restoreBytes() const;

    // Writes `bytes` (the closing bytes) the way a frame is written.
    void write(const std::string& bytes) { send(bytes); }

    // The signals whose handlers give the terminal back. They are held while
    // a write is under way and taken only while the presenter waits for the
    // terminal to take more, when exactly what has gone out is known; the
    // descriptor is non-blocking meanwhile, so a write never waits with them
    // held.
    void holdWhileWriting(const sigset_t& signals);

    // For those handlers (async-signal-safe). A write they cut short is
    // ended first: the rest of it if the terminal takes it in time, else up
    // to the end of the character or control sequence it stopped in, so that
    // whatever follows is read as meant. Then `tail`, unless the write could
    // not be ended cleanly. Waits for the terminal `ms` milliseconds at most,
    // and leaves the descriptor's flags as they were before the write.
    void endWriteSignalSafe(const char* tail, std::size_t tailSize, int ms) noexcept;
    // After a stop and resume from inside a write: it goes on without blocking again.
    void resumeWriteSignalSafe() noexcept;

    // Why the terminal could not be written to; empty when all went out.
    // After a failure nothing more is sent.
    const std::string& failure() const { return failure_.message(); }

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
    void sendShowing(const std::string& bytes, int textRow);
    int lastTextRowOf(const Frame& frame) const;
    bool looksSame(const Cell& want, const Cell& shown) const;
    bool attributeFits(const Cell& cell) const;

    int fd_;  // -1: a sink without a window to measure
    TerminalCaps caps_;
    bool utf8_ = true;           // a cut write ends at a whole UTF-8 character
    ByteSink* sink_ = nullptr;   // the browser page's emulator: no descriptor, no signals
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
    std::atomic<int> textEndRow_{0};
    int shownTextRow_ = 0;   // the last row with text once the last write is through
    int noticeTextRows_ = 0;
    std::size_t bytesWritten_ = 0;
    OutputFailure failure_;

    bool holding_ = false;
    sigset_t held_{};
    // The write under way, for the handlers: its bytes, the first that has
    // not gone out (null when no write is under way), and the descriptor's
    // flags before it.
    std::atomic<const char*> writeStart_{nullptr};
    std::atomic<const char*> writeEnd_{nullptr};
    std::atomic<const char*> unsent_{nullptr};
    std::atomic<int> flagsBeforeWrite_{-1};
};

}  // namespace shuntcalc
