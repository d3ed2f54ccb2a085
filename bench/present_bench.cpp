// What showing a screen on the terminal costs: bytes written and time per
// present, for a full results screen, for the same frame again, and for one
// character echoed at the prompt. Output goes to /dev/null; the byte counts
// are the presenter's own.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <string_view>

#include "console/cp866.h"
#include "console/tty_display.h"

namespace {

using namespace shuntcalc;

void put(Frame& frame, int row, int col, std::string_view utf8, std::uint8_t attr = 0x1E) {
    for (char c : cp866(utf8))
        frame.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col++ - 1)] = {static_cast<std::uint8_t>(c), attr};
}

Frame resultsFrame() {
    Frame frame;
    for (auto& row : frame.cells)
        for (Cell& cell : row) cell = {' ', 0x1E};
    put(frame, 1, 1, "Матеpиал шунта - медь");
    put(frame, 2, 1, "Сопpотивление шунта, Ом =  .001       Расчетный ток чеpез шунт, А =  10");
    put(frame, 3, 1, "Допустимый пеpегpев, гpад. C =  50");
    put(frame, 5, 1, "Диаметp пpовода, мм =  1.23         Длина пpовода, м =  .0689");
    put(frame, 6, 1, "Сечение, кв.мм =  1.19   Повеpхность охлаждения, кв.см =  2.66");
    put(frame, 7, 1, "Темпеpатуpная погpешность, % =  21.5");
    put(frame, 9, 1, "rh ih th dh hh wh ro - изменить паpаметp,  cu al st ni pr - матеpиал", 0x1D);
    put(frame, 10, 1, "ESC - выход", 0x1B);
    put(frame, 11, 1, " Расчетный ток чеpез шунт, А = ");
    frame.cursorRow = 11;
    frame.cursorCol = 32;
    frame.cursorVisible = true;
    return frame;
}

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
