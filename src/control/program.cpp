#include "control/program.h"

#include "base/fault.h"
#include "screens/session.h"
#include "compute/sizing.h"
#include "console/screen/screen.h"
#include "control/fault_exit.h"
#include "screens/colors.h"
#include "screens/edit.h"
#include "screens/results.h"
#include "screens/startup.h"

namespace shuntcalc {
namespace {

constexpr char kEscape = 27;

void prepareConsole() {
    setTextMode();
    setColor(colors::kWorking, colors::kWorkingBackground);
    clearScreen();
}

// The loop test reads the first byte of lastCode; an empty text has none,
// and asking for it is an illegal function call like any other.
bool lastCodeIsEscape() {
    if (params.lastCode.empty()) raiseFault(kIllegalFunctionCall);
    return params.lastCode.front() == kEscape;
}

}  // namespace

void startUp() {
    prepareConsole();
    installFaultExit();
    askInputs();
}

void mainLoop() {
    while (!lastCodeIsEscape()) {
        computeSizing();
        showResults();
        editParameter();
    }
}

void runProgram() {
    try {
        startUp();
        mainLoop();
    } catch (const Fault& fault) {
        routeFault(fault);
    }
}

}  // namespace shuntcalc
