#include "console/ends/terminal_display.h"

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
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) return {size.ws_row, size.ws_col};
    return {};
}

}  // namespace

TerminalDisplay::TerminalGlyphs::TerminalGlyphs(std::string_view charsetName) {
    Charset charset(charsetName);
    utf8 = charset.isUtf8();
    bytes = glyphBytes(charset);
}

void markWindowResized() noexcept { gWindowResized.store(true, std::memory_order_relaxed); }

TerminalDisplay::TerminalDisplay(int fd, std::string_view charsetName, TerminalCaps caps)
    : TerminalDisplay(fd, TerminalGlyphs(charsetName), caps) {}

TerminalDisplay::TerminalDisplay(int fd, TerminalGlyphs glyphs, TerminalCaps caps)
    : writer_(fd, glyphs.utf8), presenter_(writer_, std::move(glyphs.bytes), caps) {
    const WindowSize size = measureWindow(fd);
    presenter_.windowChanged(size.rows, size.cols);
}

void TerminalDisplay::measureWindowIfResized() {
    if (!gWindowResized.exchange(false, std::memory_order_relaxed)) return;
    const WindowSize size = measureWindow(writer_.fd());
    presenter_.windowChanged(size.rows, size.cols);
}

void TerminalDisplay::present(const Frame& frame) {
    measureWindowIfResized();
    presenter_.present(frame);
}

void TerminalDisplay::refresh() {
    measureWindowIfResized();
    presenter_.refresh();
}

}  // namespace shuntcalc
