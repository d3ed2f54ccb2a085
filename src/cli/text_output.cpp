#include "cli/text_output.h"

#include <sstream>
#include <vector>

#include "console/ends/page_display.h"
#include "console/numbers/number_format.h"
#include "console/screen/cp866.h"
#include "console/screen/screen.h"
#include "base/params.h"
#include "screens/colors.h"
#include "screens/results.h"
#include "screens/texts.h"

namespace shuntcalc::cli {

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The designer's figures, which the screen does not have, in the screen's
// words and style below its rows: a label, the number as the screen prints
// it, the unit; two to a line, the second at column 40 as the screen puts
// its cooling surface. The density goes first, after the material's label
// as the screen's first row puts the resistivity; without a density there
// is neither that line nor the mass.
constexpr std::string_view kDensityLabel = "   плотность =";
constexpr std::string_view kDensityUnit = "г/куб.см";
constexpr std::string_view kPowerLabel = " Мощность =";
constexpr std::string_view kPowerUnit = "Вт";
constexpr std::string_view kDropLabel = " Падение напряжения =";
constexpr std::string_view kDropUnit = "мВ";
constexpr std::string_view kCurrentDensityLabel = " Плотность тока =";
constexpr std::string_view kCurrentDensityUnit = "А/кв.мм";
constexpr std::string_view kMassLabel = " Масса =";
constexpr std::string_view kMassUnit = "г";

void text(std::string_view utf8) { printText(cp866(utf8)); }

struct Row {
    std::string_view key, label, unit;
};

// One or two figures on a line; as on the screen, a semicolon after the
// unit when a second follows.
void printPair(const Sizing& sizing, const Row& first, const Row& second) {
    const Figure* left = findFigure(sizing, first.key);
    const Figure* right = findFigure(sizing, second.key);
    if (left != nullptr) {
        text(first.label);
        printNumber(left->displayed);
        text(first.unit);
        if (right != nullptr) text(";");
    }
    if (right != nullptr) {
        setColumn(40);
        text(second.label);
        printNumber(right->displayed);
        text(second.unit);
    }
    printLine();
}

void printDesignerRows(const Sizing& sizing) {
    printLine();
    if (sizing.density) {
        text(sizing.materialRow != nullptr ? sizing.materialRow->label : texts::kOwnMaterialLabel);
        text(kDensityLabel);
        printNumber(*sizing.density);
        printLine(cp866(kDensityUnit));
    }
    printPair(sizing, {"power", kPowerLabel, kPowerUnit}, {"voltage_drop", kDropLabel, kDropUnit});
    printPair(sizing, {"current_density", kCurrentDensityLabel, kCurrentDensityUnit}, {"mass", kMassLabel, kMassUnit});
}

// The results screen of the calculation, from its row 2 to the row above
// the cursor (row 1 is empty, and the cursor stands below the last line;
// a long inputs line that wraps moves that end down), and the designer's
// rows below it.
std::string resultsRows(const Sizing& sizing, const PageDisplay& page) {
    params = sizing.params;
    resetConsole();
    setTextMode();
    setColor(colors::kWorking, colors::kWorkingBackground);
    showResults();
    printDesignerRows(sizing);
    const Frame& frame = currentFrame();
    const std::vector<std::string> lines = splitLines(page.pageText(frame));
    std::string out;
    for (int row = 2; row < frame.cursorRow; ++row) {
        const auto index = static_cast<std::size_t>(row - 1);
        out += index < lines.size() ? lines[index] : std::string{};
        out += '\n';
    }
    return out;
}

}  // namespace

std::string outcomeText(const Outcome& outcome, std::string_view charsetName, GlyphUse use) {
    // Only its page text is used; nothing is written to the descriptor.
    const PageDisplay page(-1, charsetName, use);
    std::string out = resultsRows(outcome.designed, page);
    if (const auto& wire = outcome.standardWire) {
        const std::string title = wire->series == WireSeries::R20 ? "R20 " + wire->wire.name : wire->wire.name;
        out += "\n Standard wire " + title + ":\n";
        out += resultsRows(wire->sizing, page);
    }
    return out;
}

}  // namespace shuntcalc::cli
