// A small program that asks for numbers at the numeric prompt on the real
// terminal and prints each number read, for the end-to-end tests of the
// line editor and the idle measurement.
//   prompt_driver [count]   asks `count` times (default 1)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/screen/cp866.h"
#include "console/numbers/number_format.h"
#include "base/program_end.h"
#include "console/prompt/prompt.h"
#include "console/screen/screen.h"
#include "console/ends/terminal.h"

using namespace shuntcalc;

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1;
    int status = 0;
    std::string message;
    openTerminal();
    try {
        setTextMode();
        setColor(14, 1);
        clearScreen();
        for (int i = 0; i < count; ++i) {
            const float value = promptNumber(cp866(" Сопpотивление шунта, Ом = "));
            printNumber(value);
            printLine();
        }
    } catch (const ProgramEnd& end) {
        status = end.status;
        message = end.message;
    }
    closeTerminal();
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}
