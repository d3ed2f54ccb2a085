#include "screens/edit.h"

#include <string>
#include <string_view>

#include "console/screen/cp866.h"
#include "console/keyboard/keyboard.h"
#include "console/screen/screen.h"
#include "screens/session.h"
#include "screens/ask.h"
#include "screens/colors.h"
#include "screens/credits.h"
#include "screens/texts.h"

namespace shuntcalc {
namespace {

const std::string kEscape(1, '\x1b');

void line(std::string_view utf8) { printLine(cp866(utf8)); }

void printMenu() {
    printLine();
    printLine();
    setColor(colors::kMenuRule);
    line(texts::kMenuRule);
    setColor(colors::kMenuTitle);
    line(texts::kMenuTitle);
    line(texts::kMenuCarets);
    setColor(colors::kWorking);
    line(texts::kMenuMaterials1);
    line(texts::kMenuMaterials2);
    line(texts::kMenuDiameter);
    line(texts::kMenuStrip);
    line(texts::kMenuResistivity);
    line(texts::kMenuResistance);
    printLine();
    line(texts::kMenuExit);
}

// Keys typed before the dialog is ready for them do not count.
void discardWaitingKeys() {
    while (!pollKey().empty()) {
    }
}

// The first empty pollKey returns at once; a second empty poll in a row
// blocks in the kernel until input arrives, so this loop sleeps rather than
// spins.
std::string nextKey() {
    std::string key;
    do {
        key = pollKey();
    } while (key.empty());
    return key;
}

void actOnCode() {
    const std::string& code = params.lastCode;
    if (const Material* row = findMaterial(code)) {
        applyMaterial(params, *row);
        params.materialCode = code;
    } else if (code == "rh") {
        params.rh = ask(texts::kEditPromptResistance);
    } else if (code == "ih") {
        params.ih = ask(texts::kEditPromptCurrent);
    } else if (code == "th") {
        params.th = ask(texts::kEditPromptOverheating);
    } else if (code == "dh") {
        params.dh = ask(texts::kEditPromptDiameter);
        params.hh = 0.0f;  // a diameter means round wire from now on
    } else if (code == "hh") {
        params.hh = ask(texts::kEditPromptThickness);
    } else if (code == "wh") {
        params.wh = ask(texts::kEditPromptWidth);
        // A width alone says nothing about the thickness of a former round wire.
        if (params.hh == 0.0f) params.hh = ask(texts::kEditPromptThickness);
    } else if (code == "ro") {
        params.ro = ask(texts::kEditPromptResistivity);
        params.materialCode = "ro";  // the coefficient of the old material stays
    } else if (code == "**") {
        showCredits();
    }
}

}  // namespace

void editParameter() {
    printMenu();
    discardWaitingKeys();
    params.lastCode.clear();
    const std::string first = nextKey();
    if (first == kEscape) {
        params.lastCode = first;
        return;
    }
    discardWaitingKeys();
    const std::string second = nextKey();
    params.lastCode = first + second;
    actOnCode();
}

}  // namespace shuntcalc
