#pragma once
// A real program on a new pseudo-terminal, watched through libvterm: what a
// user's terminal emulator would show. Only built when libvterm is there.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shuntcalc::testing {

struct CellView {
    std::string text;  // the cell's character as UTF-8 (" " for an empty cell)
    int fg = 7;        // PC colour number 0..15 (vterm palette index), default 7
    int bg = 0;        // PC colour number 0..15, default 0
    bool blink = false;
    int fgRgb = -1;    // 0xRRGGBB when the colour came as a 24-bit value, else -1
    int bgRgb = -1;
};

class VtermSession {
public:
    // Starts argv[0] (a path) with the arguments on a pty of rows x cols.
    // `env` adds or overrides variables ("NAME=value") or removes them
    // ("NAME"); LANG defaults to C.UTF-8, TERM to xterm-256color, and
    // COLORTERM and SHUNTCALC_COLORS are unset.
    // With `erasesInColour` false the emulator is a terminal without bce:
    // erased cells take the default background.
    explicit VtermSession(std::vector<std::string> argv, int rows = 25, int cols = 80,
                          std::vector<std::string> env = {}, bool erasesInColour = true);
    ~VtermSession();  // kills the child if it still runs
    VtermSession(const VtermSession&) = delete;
    VtermSession& operator=(const VtermSession&) = delete;

    void send(std::string_view bytes);
    // Pumps the program's output into the emulator until the text appears
    // anywhere on the screen (true) or the time runs out (false).
    bool waitForText(std::string_view utf8, int timeoutMs = 5000);
    // Pumps until no output has come for quietMs.
    void settle(int quietMs = 100);
    // Blanks the emulator's screen, as another program using the terminal
    // meanwhile would; the program is not told.
    void wipeScreen();

    std::string row(int row) const;  // 1-based, UTF-8, trailing blanks trimmed
    std::vector<std::string> rows() const;
    CellView cell(int row, int col) const;  // 1-based
    int cursorRow() const;                  // 1-based
    int cursorCol() const;
    bool cursorVisible() const;

    // Waits for the program to end; its exit status, or the negated signal
    // number when a signal ended it; nullopt on time-out.
    std::optional<int> waitExit(int timeoutMs = 5000);
    int pid() const;
    int masterFd() const;
    const std::string& rawOutput() const;  // every byte the program wrote
    void resize(int rows, int cols);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace shuntcalc::testing
