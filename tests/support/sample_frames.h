#pragma once
// Frames for presenter tests and benchmarks: a blue screen, one shaped like
// the results screen with the edit menu and a prompt below it, and the
// program's own start-up dialog and first results screen.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/screen/cp866.h"
#include "console/screen/display.h"
#include "console/screen/frame.h"
#include "console/screen/screen.h"
#include "control/program.h"
#include "support/program_state.h"
#include "support/typist_key_source.h"

namespace shuntcalc::testing {

inline void put(Frame& frame, int row, int col, std::string_view utf8, std::uint8_t attr = 0x1E) {
    for (char c : cp866(utf8))
        frame.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col++ - 1)] = {static_cast<std::uint8_t>(c), attr};
}

inline Frame blueFrame() {
    Frame frame;
    for (auto& row : frame.cells)
        for (Cell& cell : row) cell = {' ', 0x1E};
    return frame;
}

inline Frame resultsFrame() {
    Frame frame = blueFrame();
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

// The first change of screen a user sees: the start-up dialog with every
// answer given (0.001 ohm, 10 A, 50 degrees, round wire, copper), then the
// results with the edit menu below them, both as the program draws them.
struct StartupTransition {
    Frame startup;
    Frame results;
};

inline StartupTransition startupTransition() {
    struct LastFrame : Display {
        void present(const Frame& frame) override { last = frame; }
        void aboutToClear(const Frame&) override {}
        void bell() override {}
        bool isTerminal() const override { return true; }
        Frame last;
    } display;
    TypistKeySource keys;
    keys.typeAhead("0.001\r10\r50\r0\rcu");
    keys.typeLater("\x1b");  // at the menu, once it is drawn and waits

    startProgramState(&display, &keys);
    StartupTransition transition;
    startUp();
    transition.startup = currentFrame();
    mainLoop();
    transition.results = display.last;  // presented before the wait for a code
    endProgramState();
    return transition;
}

}  // namespace shuntcalc::testing
