/*
 * Keeps a presenter's idea of the window in step with the terminal behind one descriptor. A resize
 * only raises a flag. The next present or refresh takes it down, measures the window and tells the
 * presenter before any drawing, so the ioctl stays out of the signal handler.
 */
#include "console/ends/tty_display.h"

#include <sys/ioctl.h>

#include <atomic>
#include <utility>

#include "console/ends/charset.h"

namespace shuntcalc {

namespace {

std::atomic<bool> gWindowResized{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the resize flag is set from a signal handler");

struct WindowSize {
    int rows = kRows;
    int cols = kCols;
};

WindowSize measureWindow(int fd) {
    winsize size{};
    // The ioctl can succeed and still report 0 rows or columns; that, like a failure, counts as
    // kRows x kCols.
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) return {size.ws_row, size.ws_col};
    return {};
}

}  // namespace

TtyDisplay::TerminalGlyphs::TerminalGlyphs(std::string_view charsetName) {
    Charset charset(charsetName);
    utf8 = charset.isUtf8();
    bytes = glyphBytes(charset);
}

void markWindowResized() noexcept { gWindowResized.store(true, std::memory_order_relaxed); }

TtyDisplay::TtyDisplay(int fd, std::string_view charsetName, TerminalCaps caps)
    : TtyDisplay(fd, TerminalGlyphs(charsetName), caps) {}

TtyDisplay::TtyDisplay(int fd, TerminalGlyphs glyphs, TerminalCaps caps)
    : writer_(fd, glyphs.utf8), presenter_(writer_, std::move(glyphs.bytes), caps) {
    const WindowSize size = measureWindow(fd);
    presenter_.windowChanged(size.rows, size.cols);
}

void TtyDisplay::measureWindowIfResized() {
    // Cleared before measuring: a resize during the ioctl raises it again for the next call.
    if (!gWindowResized.exchange(false, std::memory_order_relaxed)) return;
    const WindowSize size = measureWindow(writer_.fd());
    presenter_.windowChanged(size.rows, size.cols);
}

void TtyDisplay::present(const Frame& frame) {
    measureWindowIfResized();
    presenter_.present(frame);
}

void TtyDisplay::refresh() {
    measureWindowIfResized();
    presenter_.refresh();
}

}  // namespace shuntcalc
