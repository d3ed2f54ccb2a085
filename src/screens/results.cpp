#include "screens/results.h"

#include <optional>
#include <string_view>

#include "compute/extended.h"
#include "compute/round3.h"
#include "console/screen/cp866.h"
#include "console/numbers/number_format.h"
#include "console/screen/screen.h"
#include "base/params.h"
#include "screens/texts.h"

namespace shuntcalc {
namespace {

void text(std::string_view utf8) { printText(cp866(utf8)); }
void line(std::string_view utf8) { printLine(cp866(utf8)); }

// The material in force by its code: a built-in row, the user's own
// resistivity (code ro), or none at all.
std::optional<std::string_view> materialLabel() {
    if (const Material* row = findMaterial(params.materialCode)) return row->label;
    if (params.materialCode == "ro") return texts::kOwnMaterialLabel;
    return std::nullopt;
}

void printMaterialLine() {
    const auto label = materialLabel();
    if (!label) return;  // no line at all: everything below moves up
    text(*label);
    text(texts::kResistivityLabel);
    printNumber(params.ro);
    line(texts::kResistivityUnit);
}

void printInputsLine() {
    text(texts::kResistanceLabel);
    printNumber(params.rh);
    text(texts::kResistanceUnit);
    text(texts::kCurrentLabel);
    printNumber(params.ih);
    text(texts::kCurrentUnit);
    text(texts::kOverheatingLabel);
    printNumber(round3(params.th));
    line(texts::kOverheatingUnit);
}

void printRoundWire() {
    printLine();
    text(texts::kLengthLabel);
    printNumber(round3(params.lh));
    line(texts::kMillimetres);
    text(texts::kDiameterLabel);
    printNumber(round3(params.dh));
    line(texts::kMillimetres);
    text(texts::kSectionLabel);
    printNumber(round3(params.ss));
    text(texts::kSquareMillimetres);
    setColumn(40);
    text(texts::kSurfaceLabel);
    printNumber(round3(params.sp));
    line(texts::kSquareMillimetres);
}

void printStrip() {
    printLine();
    text(texts::kLengthLabel);
    printNumber(round3(params.lh));
    line(texts::kMillimetresSep);
    text(texts::kThicknessLabel);
    printNumber(params.hh);  // as stored, with every digit the format gives
    text(texts::kMillimetresSep);
    setColumn(35);
    text(texts::kWidthLabel);
    // The width is formed here from the ratio, whatever wh holds; the product
    // is a single-precision value of its own, so it can overflow.
    const float width = storeSingle(Extended(params.hh) * params.wr);
    printNumber(round3(width));
    line(texts::kMillimetresSep);
    text(texts::kSectionLabel);
    printNumber(round3(params.ss));
    text(texts::kSquareMillimetresSep);
    setColumn(35);
    text(texts::kSurfaceLabel);
    printNumber(round3(params.sp));
    line(texts::kSquareMillimetres);
}

void printTemperatureError() {
    // Right after the user typed a resistivity there is no coefficient that
    // belongs to it, so the line stays empty once; later screens show it again.
    if (params.lastCode == "ro") {
        printLine();
        return;
    }
    text(texts::kErrorLabel);
    const float error = storeSingle(Extended(params.tc) * params.th);
    printNumber(round3(error));
    line(texts::kPercent);
}

}  // namespace

void showResults() {
    clearScreen();
    printLine();
    printMaterialLine();
    printInputsLine();
    if (params.hh == 0.0f) {
        printRoundWire();
    } else {
        printStrip();
    }
    printTemperatureError();
}

}  // namespace shuntcalc
