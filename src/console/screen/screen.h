#pragma once
// Console text output: the one global console state (frame, colours,
// attribute) and the operations every screen of the program is built from.
// Texts are byte strings in code page 866.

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

// --- lower-level pieces the keyboard's echo and the number printer use ---
void writeChar(unsigned char ch);  // one character with the pending-wrap rule
void lineEnd();
void placeItem(int length);        // the placement rule for an item of that many characters

const Frame& currentFrame();
Frame& mutableFrame();             // the line editor moves the cursor over its own text
int currentAttribute();

void showCursor(CursorShape shape);
void hideCursor();

// --- the terminal seam ---------------------------------------------------
void attachDisplay(Display* display);  // nullptr: no mirror (tests of the model)
Display* attachedDisplay();
void presentScreen();                  // mirror the frame now
void ringBell();

// Back to the state at program start (blank grey-on-black frame, colours 7 on 0,
// not yet in text mode, no display). For tests.
void resetConsole();

}  // namespace shuntcalc
