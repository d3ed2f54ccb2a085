#include "control/program.h"

#include <exception>
#include <utility>

#include "base/fault.h"
#include "console/screen/screen.h"
#include "control/fault_exit.h"
#include "screens/colors.h"
#include "screens/edit.h"
#include "screens/results.h"
#include "screens/session.h"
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

void mainLoop(ResultsListener resultsShown) {
    while (!lastCodeIsEscape()) {
        computeSizing();
        showResults();
        if (resultsShown != nullptr) resultsShown(currentFrame());
        editParameter();
    }
}

std::optional<std::string> runProgram(ResultsListener resultsShown) {
    try {
        startUp();
        mainLoop(resultsShown);
    } catch (const Fault& fault) {
        routeFault(fault);
        return fault.what();
    }
    return std::nullopt;
}

ProgramOutcome runToEnd(void (*openEnd)(), ResultsListener resultsShown) {
    ProgramOutcome outcome;
    try {
        openEnd();
        if (std::optional<std::string> fault = runProgram(resultsShown)) {
            // The fault exit clears the screen and says nothing: the web page
            // says it under the screen.
            outcome.ending = Ending::Fault;
            outcome.faultText = std::move(*fault);
        }
    } catch (const ProgramEnd& end) {
        outcome.status = end.status;
        outcome.message = end.message;
        // A break at a prompt is the one end with neither a failure nor a message.
        outcome.ending = end.status == 0 && end.message.empty() ? Ending::Break : Ending::Error;
    } catch (const std::exception& error) {
        outcome.status = kInternalErrorStatus;
        outcome.message = std::string("shuntcalc: internal error: ") + error.what();
        outcome.ending = Ending::Error;
    } catch (...) {
        // Nothing may end the program without its end hearing of it: the web
        // host would wait for the program for ever, a terminal stay in the
        // program's settings.
        outcome.status = kInternalErrorStatus;
        outcome.message = "shuntcalc: internal error";
        outcome.ending = Ending::Error;
    }
    return outcome;
}

}  // namespace shuntcalc
