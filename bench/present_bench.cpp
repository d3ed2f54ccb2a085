// What showing a screen on the terminal costs: bytes written and time per
// present, for a full results screen, for the same frame again, and for one
// character echoed at the prompt. Output goes to /dev/null; the byte counts
// are the presenter's own.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <string_view>

#include "console/ends/tty_display.h"
#include "support/sample_frames.h"

namespace {

using namespace shuntcalc;
using testing::resultsFrame;

class NullTerminal {
public:
    NullTerminal() : fd_(::open("/dev/null", O_WRONLY)), display_(fd_) {}
    ~NullTerminal() { ::close(fd_); }
    TtyDisplay& display() { return display_; }

private:
    int fd_;
    TtyDisplay display_;
};

void report(benchmark::State& state, std::size_t bytes) {
    const auto perPresent = static_cast<double>(bytes) / static_cast<double>(state.iterations());
    state.counters["bytes_per_present"] = benchmark::Counter(perPresent);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_FullResultsScreen(benchmark::State& state) {
    NullTerminal terminal;
    const Frame frame = resultsFrame();
    terminal.display().present(frame);
    const std::size_t start = terminal.display().bytesWritten();
    for (auto _ : state) {
        markWindowResized();  // forces the clear and full redraw a first present does
        terminal.display().present(frame);
    }
    report(state, terminal.display().bytesWritten() - start);
}
BENCHMARK(BM_FullResultsScreen);

void BM_SameFrameAgain(benchmark::State& state) {
    NullTerminal terminal;
    const Frame frame = resultsFrame();
    terminal.display().present(frame);
    const std::size_t start = terminal.display().bytesWritten();
    for (auto _ : state) terminal.display().present(frame);
    report(state, terminal.display().bytesWritten() - start);
}
BENCHMARK(BM_SameFrameAgain);

void BM_EchoOneCharacter(benchmark::State& state) {
    // Alternates between the prompt before and after one digit is typed, so
    // every present echoes one character and moves the cursor on by one.
    NullTerminal terminal;
    const Frame before = resultsFrame();
    Frame after = before;
    after.cells[10][31] = {'7', 0x1E};
    after.cursorCol = 33;
    terminal.display().present(before);
    const std::size_t start = terminal.display().bytesWritten();
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        terminal.display().present(typed ? after : before);
    }
    report(state, terminal.display().bytesWritten() - start);
}
BENCHMARK(BM_EchoOneCharacter);

}  // namespace
