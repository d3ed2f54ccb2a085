// What showing a screen on the terminal costs: bytes written and time per
// present, for a full results screen, for the first change of screen (the
// start-up dialog giving way to the results and the menu), for the same frame
// again, and for one character echoed at the prompt; each on a terminal with
// background-colour erase (bce) and on one without, in the terminal's 16
// colours and the transition in 24-bit colours too. Output goes to /dev/null;
// the byte counts are the presenter's own.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "console/ends/terminal_display.h"
#include "support/sample_frames.h"

namespace {

using namespace shuntcalc;
using testing::resultsFrame;

constexpr TerminalCaps kWithBce{true, ColourDepth::Palette16};
constexpr TerminalCaps kWithoutBce{false, ColourDepth::Palette16};
constexpr TerminalCaps kRgbWithBce{true, ColourDepth::Rgb24};

class NullTerminal {
public:
    explicit NullTerminal(TerminalCaps caps) : fd_(::open("/dev/null", O_WRONLY)), display_(fd_, "UTF-8", caps) {}
    ~NullTerminal() { ::close(fd_); }
    TerminalDisplay& display() { return display_; }

private:
    int fd_;
    TerminalDisplay display_;
};

void report(benchmark::State& state, std::size_t bytes) {
    const auto perPresent = static_cast<double>(bytes) / static_cast<double>(state.iterations());
    state.counters["bytes_per_present"] = benchmark::Counter(perPresent);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_FullResultsScreen(benchmark::State& state, TerminalCaps caps) {
    NullTerminal terminal(caps);
    const Frame frame = resultsFrame();
    terminal.display().present(frame);
    const std::size_t start = terminal.display().bytesWritten();
    for (auto _ : state) {
        markWindowResized();  // forces the clear and full redraw a first present does
        terminal.display().present(frame);
    }
    report(state, terminal.display().bytesWritten() - start);
}
BENCHMARK_CAPTURE(BM_FullResultsScreen, bce, kWithBce);
BENCHMARK_CAPTURE(BM_FullResultsScreen, no_bce, kWithoutBce);

void BM_StartupToResults(benchmark::State& state, TerminalCaps caps) {
    NullTerminal terminal(caps);
    const testing::StartupTransition frames = testing::startupTransition();
    std::size_t bytes = 0;
    for (auto _ : state) {
        markWindowResized();  // a full redraw of the start-up dialog, not counted
        terminal.display().present(frames.startup);
        const std::size_t before = terminal.display().bytesWritten();
        terminal.display().present(frames.results);
        bytes += terminal.display().bytesWritten() - before;
    }
    report(state, bytes);
}
BENCHMARK_CAPTURE(BM_StartupToResults, bce, kWithBce);
BENCHMARK_CAPTURE(BM_StartupToResults, no_bce, kWithoutBce);
BENCHMARK_CAPTURE(BM_StartupToResults, bce_24bit, kRgbWithBce);

void BM_SameFrameAgain(benchmark::State& state) {
    NullTerminal terminal(kWithBce);
    const Frame frame = resultsFrame();
    terminal.display().present(frame);
    const std::size_t start = terminal.display().bytesWritten();
    for (auto _ : state) terminal.display().present(frame);
    report(state, terminal.display().bytesWritten() - start);
}
BENCHMARK(BM_SameFrameAgain);

void BM_EchoOneCharacter(benchmark::State& state, TerminalCaps caps) {
    // Digits typed one by one at the prompt: every present echoes one more
    // character and the cursor moves on by itself. When the line is full it
    // is emptied again, which is not an echo and not counted.
    NullTerminal terminal(caps);
    constexpr int kDigits = 40;
    std::vector<Frame> typed(kDigits + 1, resultsFrame());
    for (int n = 1; n <= kDigits; ++n) {
        typed[static_cast<std::size_t>(n)] = typed[static_cast<std::size_t>(n - 1)];
        typed[static_cast<std::size_t>(n)].cells[10][static_cast<std::size_t>(30 + n)] = {'7', 0x1E};
        typed[static_cast<std::size_t>(n)].cursorCol = 32 + n;
    }
    terminal.display().present(typed[0]);
    std::size_t echoBytes = 0;
    std::size_t echoes = 0;
    int n = 0;
    for (auto _ : state) {
        n = n % kDigits + 1;
        if (n == 1) terminal.display().present(typed[0]);
        const std::size_t before = terminal.display().bytesWritten();
        terminal.display().present(typed[static_cast<std::size_t>(n)]);
        echoBytes += terminal.display().bytesWritten() - before;
        ++echoes;
    }
    state.counters["bytes_per_echo"] = benchmark::Counter(static_cast<double>(echoBytes) / static_cast<double>(echoes));
}
BENCHMARK_CAPTURE(BM_EchoOneCharacter, bce, kWithBce);
BENCHMARK_CAPTURE(BM_EchoOneCharacter, no_bce, kWithoutBce);

}  // namespace
