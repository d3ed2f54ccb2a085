#include "screens/startup.h"

#include "screens/session.h"
#include "console/keyboard/keyboard.h"
#include "console/screen/cp866.h"
#include "console/screen/screen.h"
#include "screens/ask.h"
#include "screens/texts.h"

namespace shuntcalc {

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
    selectMaterial(params, params.startCode);
}

}  // namespace shuntcalc
