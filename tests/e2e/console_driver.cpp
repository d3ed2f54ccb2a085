// A small program that draws a known screen through the real terminal seam
// and waits for a key, for the end-to-end tests of the terminal presenter.
//   console_driver [screen]  texts, colours, glyphs of control bytes, a number;
//                            shows whether the kitty keyboard protocol is on,
//                            then the code of the key it read
//   console_driver fill      rows 1..24 labelled, no scrolling
#include <string>
#include <string_view>

#include "console/cp866.h"
#include "console/keyboard.h"
#include "console/number_format.h"
#include "console/screen.h"
#include "console/terminal.h"

using namespace shuntcalc;

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "screen";
    openTerminal();
    setTextMode();
    setColor(14, 1);
    clearScreen();

    if (mode == "fill") {
        for (int row = 1; row <= kWindowRows; ++row) {
            std::string label = cp866("строка ") + std::to_string(row);
            if (row < kWindowRows) printLine(label);
            else printText(label);  // a line end here would scroll row 1 away
        }
        presentScreen();
        readKeys(1);
        setColumn(1);
    } else {
        printText(cp866("Сопpотивление шунта, Ом = "));
        printNumber(12.5f);
        printLine();
        printText("\x01\x1b");
        printLine();
        setColor(13);
        KeySource* keys = attachedKeySource();
        printLine(cp866("протокол kitty: ") + (keys != nullptr && keys->reportsAllKeys() ? "1" : "0"));
        setColor(14);
        presentScreen();
        const std::string key = readKeys(1);
        printLine(cp866("клавиша ") + std::to_string(static_cast<unsigned char>(key[0])));
    }
    closeTerminal();
    return 0;
}
