#pragma once
// Console text output: the program's console state (frame, colours,
// attribute) and the operations every screen of the program is built from.
// Texts are byte strings in code page 866.

#include <memory>
#include <string_view>

#include "console/screen/display.h"
#include "console/screen/frame.h"

namespace shuntcalc {

// --- the program's text operations -------------------------------------
void setTextMode();
void setColor(int foreground);                  // background kept
void setColor(int foreground, int background);  // faults 5 when out of range
void clearScreen();
void setColumn(int column);                     // faults 5 outside 1..80
void printText(std::string_view cp866);
void printLine(std::string_view cp866 = {});

// --- lower-level pieces the line editor's echo and the number printer use ---
void writeChar(unsigned char ch);  // one character with the pending-wrap rule
void lineEnd();
void placeItem(int length);        // the placement rule for an item of that many characters

const Frame& currentFrame();
Frame& mutableFrame();             // the line editor moves the cursor over its own text
// For the tests: the attribute the next text is written in (what a screen
// leaves in force).
int currentAttribute();

void showCursor(CursorShape shape);
void hideCursor();

// --- the terminal seam ---------------------------------------------------
void attachDisplay(Display* display);  // nullptr: no mirror (tests of the model)
Display* attachedDisplay();
void presentScreen();                  // mirror the frame now
void ringBell();

// Back to the state at program start (blank grey-on-black frame, colours 7 on 0,
// not yet in text mode, no display). For tests, and for a console of one's own.
void resetConsole();

struct ConsoleState;

// While one lives, every operation above works on a console of its own,
// fresh as at program start and with no display; the program's console
// stands as it was and is in force again when it goes. The command line
// draws the results screen so, without touching the program's.
class OwnConsole {
public:
    OwnConsole();
    ~OwnConsole();
    OwnConsole(const OwnConsole&) = delete;
    OwnConsole& operator=(const OwnConsole&) = delete;

private:
    std::unique_ptr<ConsoleState> state_;
    ConsoleState* previous_;
};

}  // namespace shuntcalc
