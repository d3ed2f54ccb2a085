#include "screens/credits.h"

#include <string_view>

#include "console/screen/cp866.h"
#include "console/keyboard/keyboard.h"
#include "console/screen/screen.h"
#include "screens/colors.h"
#include "screens/results.h"
#include "screens/texts.h"

namespace shuntcalc {
namespace {

constexpr std::size_t kCreditLength = 15;

// The version line: the word, the version, blanks up to 15 characters, and
// always a blank in the 15th place so the right-hand rule lines up.
std::string versionCredit() {
    std::string version = cp866(texts::kCreditVersionWord);
    version += SHUNTCALC_VERSION;
    version.resize(kCreditLength - 1, ' ');
    version += ' ';
    return utf8FromCp866(version);
}

}  // namespace

std::string creditText(int index) {
    switch (index) {
    case 0: return std::string(texts::kCreditName);
    case 1: return std::string(texts::kCreditPurpose);
    default: return versionCredit();
    }
}

void showCredits() {
    printLine();
    setColor(colors::kCreditsFrame);
    printLine(cp866(texts::kBoxTop));
    for (int i = 0; i < 3; ++i) {
        printText(cp866(texts::kBoxLeft));
        setColor(colors::kCredits);
        printText(cp866(creditText(i)));
        setColor(colors::kCreditsFrame);
        printLine(cp866(texts::kBoxRight));
    }
    printLine(cp866(texts::kBoxBottom));
    waitKey();
    setColor(colors::kWorking);
    showResults();
}

}  // namespace shuntcalc
