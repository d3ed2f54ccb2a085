#pragma once
// The program's one answer to a fault: clear the screen and end. Before the
// handler is installed, and for a fault inside it, the default error report
// takes over instead.

#include "base/fault.h"

namespace shuntcalc {

void installFaultExit();
// For the tests: whether the start-up installed the handler, and whether a
// fault has gone through it (the screen it clears shows neither).
bool faultExitInstalled();
bool handlingFault();

// Sends a fault that reached the top of the program where it belongs: the
// fault exit when it is installed and not already running, otherwise the
// default error report. Returns when the program is to end (exit code 0).
void routeFault(const Fault& fault);

// For tests: back to no handler installed and the flag clear.
void resetFaultExit();

}  // namespace shuntcalc
