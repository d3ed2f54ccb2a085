#pragma once
// The program's screen on a real terminal: the presenter's bytes written to
// the terminal's descriptor by the signal-aware writer, in the terminal's
// charset, for a window measured on the descriptor.

#include <signal.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/ends/presenter.h"
#include "console/ends/terminal_caps.h"
#include "console/ends/terminal_writer.h"
#include "console/screen/display.h"
#include "console/screen/frame.h"

namespace shuntcalc {

// Called from the SIGWINCH handler and after a stop and resume
// (async-signal-safe): the next present measures the window again and
// redraws it all, cursor state included.
void markWindowResized() noexcept;

class TerminalDisplay : public Display {
public:
    // Writes to fd in the given charset, relying on no more than `caps` (by
    // default: no bce, the terminal's 16 colours). The window size is read
    // from fd; an fd that is no terminal counts as a window of 80 x 25.
    explicit TerminalDisplay(int fd, std::string_view charsetName = "UTF-8", TerminalCaps caps = {});

    void present(const Frame& frame) override;
    void bell() override { presenter_.bell(); }
    bool isTerminal() const override { return true; }

    // Present the last frame again: after a resize this redraws everything.
    void refresh();

    int endCursorRow() const noexcept { return presenter_.endCursorRow(); }
    int lastTextRow() const noexcept { return presenter_.lastTextRow(); }
    // The bytes that give the terminal back its ordinary settings, with the
    // cursor at column 1 of endCursorRow(). Used by closeTerminal.
    std::string restoreBytes() const { return presenter_.closingBytes(); }

    // Writes `bytes` (the handshake and the closing bytes) the way a frame is written.
    void write(std::string_view bytes) { writer_.write(bytes); }

    void holdWhileWriting(const sigset_t& signals) { writer_.holdWhileWriting(signals); }
    void endWriteSignalSafe(const char* tail, std::size_t tailSize, int ms) noexcept {
        writer_.endWriteSignalSafe(tail, tailSize, ms);
    }
    void resumeWriteSignalSafe() noexcept { writer_.resumeWriteSignalSafe(); }

    // Why the terminal could not be written to; empty when all went out.
    // After a failure nothing more is sent.
    const std::string& failure() const { return writer_.failure(); }

    // Every byte sent so far (presents, notices, bells and the writes above).
    std::size_t bytesWritten() const { return writer_.bytesWritten(); }

    static constexpr std::string_view kTooSmallNotice = Presenter::kTooSmallNotice;

private:
    struct TerminalGlyphs {
        explicit TerminalGlyphs(std::string_view charsetName);
        std::array<std::string, 256> bytes;
        bool utf8 = true;
    };
    TerminalDisplay(int fd, TerminalGlyphs glyphs, TerminalCaps caps);
    void measureWindowIfResized();

    TerminalWriter writer_;
    Presenter presenter_;
};

}  // namespace shuntcalc
