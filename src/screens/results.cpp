#include "screens/results.h"

#include <optional>
#include <string_view>

#include "base/params.h"
#include "compute/shown_figures.h"
#include "console/numbers/number_format.h"
#include "console/screen/cp866.h"
#include "console/screen/screen.h"
#include "screens/texts.h"

namespace shuntcalc {
namespace {

void text(std::string_view utf8) { printText(cp866(utf8)); }
void line(std::string_view utf8) { printLine(cp866(utf8)); }
// Each figure is formed (and may fault) right where it is printed.
void show(FigureId id) { printNumber(shownValue(id, params)); }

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
    show(FigureId::Resistivity);
    line(texts::kResistivityUnit);
}

void printInputsLine() {
    text(texts::kResistanceLabel);
    show(FigureId::Resistance);
    text(texts::kResistanceUnit);
    text(texts::kCurrentLabel);
    show(FigureId::Current);
    text(texts::kCurrentUnit);
    text(texts::kOverheatingLabel);
    show(FigureId::Overheating);
    line(texts::kOverheatingUnit);
}

void printRoundWire() {
    printLine();
    text(texts::kLengthLabel);
    show(FigureId::Length);
    line(texts::kMillimetres);
    text(texts::kDiameterLabel);
    show(FigureId::Diameter);
    line(texts::kMillimetres);
    text(texts::kSectionLabel);
    show(FigureId::CrossSection);
    text(texts::kSquareMillimetres);
    setColumn(40);
    text(texts::kSurfaceLabel);
    show(FigureId::Surface);
    line(texts::kSquareMillimetres);
}

void printStrip() {
    printLine();
    text(texts::kLengthLabel);
    show(FigureId::Length);
    line(texts::kMillimetresSep);
    text(texts::kThicknessLabel);
    show(FigureId::Thickness);  // as stored, with every digit the format gives
    text(texts::kMillimetresSep);
    setColumn(35);
    text(texts::kWidthLabel);
    show(FigureId::Width);  // formed from the ratio, whatever wh holds
    line(texts::kMillimetresSep);
    text(texts::kSectionLabel);
    show(FigureId::CrossSection);
    text(texts::kSquareMillimetresSep);
    setColumn(35);
    text(texts::kSurfaceLabel);
    show(FigureId::Surface);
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
    show(FigureId::TemperatureError);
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
