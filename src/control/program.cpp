#include "control/program.h"

#include <string_view>

#include "compute/sizing.h"
#include "console/screen/cp866.h"
#include "console/keyboard/keyboard.h"
#include "console/prompt/prompt.h"
#include "console/screen/screen.h"
#include "base/fault.h"
#include "control/fault_exit.h"
#include "base/params.h"
#include "screens/edit.h"
#include "screens/results.h"
#include "screens/texts.h"

namespace shuntcalc {
namespace {

constexpr int kYellow = 14;
constexpr int kBlue = 1;
constexpr char kEscape = 27;

float ask(std::string_view utf8Prompt) { return promptNumber(cp866(utf8Prompt)); }

void prepareConsole() {
    setTextMode();
    setColor(kYellow, kBlue);
    clearScreen();
}

void askInputs() {
    params.rh = ask(texts::kStartPromptResistance);
    params.ih = ask(texts::kStartPromptCurrent);
    params.th = ask(texts::kStartPromptOverheating);
    printLine(cp866(texts::kStartThicknessQuestion));
    params.hh = ask(texts::kStartPromptThickness);
    printLine(cp866(texts::kStartMaterialQuestion));
    printLine(cp866(texts::kStartMaterialList));
    params.materialCode = readKeys(2);
    params.lastCode = params.materialCode;
    params.startCode = params.materialCode;
    selectMaterial(params.startCode);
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
