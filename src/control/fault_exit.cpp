#include "control/fault_exit.h"

#include <cstdio>
#include <string>

#include "console/keyboard/keyboard.h"
#include "console/screen/screen.h"

namespace shuntcalc {
namespace {

bool installed = false;
bool handling = false;

// The fault's text and where it happened, on a line of its own, then the
// closing sequence so that the user can read it before the shell returns.
void reportFault(const Fault& fault) {
    if (currentFrame().cursorCol != 1) lineEnd();
    char place[64];
    std::snprintf(place, sizeof place, " in shuntcalc at %p", fault.address());
    printText(std::string(fault.what()) + place);
    lineEnd();
    runClosingSequence();
}

void faultExit() {
    clearScreen();
    setTextMode();
}

}  // namespace

void installFaultExit() { installed = true; }
bool faultExitInstalled() { return installed; }
bool handlingFault() { return handling; }

void routeFault(const Fault& fault) {
    if (!installed || handling) {
        reportFault(fault);
        return;
    }
    handling = true;
    try {
        faultExit();
    } catch (const Fault& inner) {
        reportFault(inner);
    }
}

void resetFaultExit() {
    installed = false;
    handling = false;
}

}  // namespace shuntcalc
