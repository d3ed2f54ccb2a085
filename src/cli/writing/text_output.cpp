#include "cli/writing/text_output.h"

#include <array>
#include <vector>

#include "compute/figure_table.h"
#include "console/ends/charset.h"
#include "console/numbers/number_format.h"
#include "console/screen/cp866.h"
#include "console/screen/screen.h"
#include "screens/colors.h"
#include "screens/results.h"
#include "screens/results_text.h"
#include "screens/texts.h"

namespace shuntcalc::cli {

namespace {

// The density, which the screen does not have, goes first below its rows,
// after the material's label as the screen's first row puts the
// resistivity; without a density there is neither that line nor the mass.
constexpr std::string_view kDensityLabel = "   плотность =";
constexpr std::string_view kDensityUnit = "г/куб.см";

// The standard wire's block is headed in the words of the rest: "AWG 19" is
// the series' own name, an R20 diameter takes the screen's millimetre.
constexpr std::string_view kStandardWireHeading = " Стандартный провод ";
constexpr std::string_view kMillimetre = " мм";

void text(std::string_view utf8) { printText(cp866(utf8)); }

std::string standardWireHeading(const WireOutcome& wire) {
    std::string name = wire.wire.name;
    if (wire.series == WireSeries::R20) {
        constexpr std::string_view latin = " mm";
        if (name.ends_with(latin)) name.replace(name.size() - latin.size(), latin.size(), kMillimetre);
        name = "R20 " + name;
    }
    return std::string(kStandardWireHeading) + name + ":";
}

// The designer's figures in the screen's words and style: a label, the
// number as the screen prints it, the unit; two to a line, in the table's
// order, the second at column 40 as the screen puts its cooling surface,
// and as on the screen a semicolon after the unit when a second follows.
void printDesignerRows(const Sizing& sizing) {
    printLine();
    if (sizing.density) {
        text(sizing.materialRow != nullptr ? sizing.materialRow->label : texts::kOwnMaterialLabel);
        text(kDensityLabel);
        printNumber(*sizing.density);
        printLine(cp866(kDensityUnit));
    }
    std::vector<const FigureRow*> designer;
    for (const FigureRow& row : kFigureTable)
        if (row.group == FigureGroup::Designer) designer.push_back(&row);
    for (std::size_t i = 0; i < designer.size(); i += 2) {
        const Figure* left = sizing.figures.find(designer[i]->id);
        const Figure* right = i + 1 < designer.size() ? sizing.figures.find(designer[i + 1]->id) : nullptr;
        if (left != nullptr) {
            text(designer[i]->label);
            printNumber(left->shown);
            text(designer[i]->russianUnit);
            if (right != nullptr) text(";");
        }
        if (right != nullptr) {
            setColumn(40);
            text(designer[i + 1]->label);
            printNumber(right->shown);
            text(designer[i + 1]->russianUnit);
        }
        printLine();
    }
}

// The results screen of the calculation as the page would hold it, and the
// designer's rows below it, drawn on a console of its own.
std::string resultsRows(const Sizing& sizing, const std::array<std::string, 256>& glyphs) {
    const OwnConsole console;
    setTextMode();
    setColor(colors::kWorking, colors::kWorkingBackground);
    drawResults(sizing.params, sizing.view);
    printDesignerRows(sizing);
    return resultsText(currentFrame(), glyphs);
}

}  // namespace

std::string outcomeText(const Outcome& outcome, std::string_view charsetName, GlyphUse use) {
    Charset charset(charsetName);
    const std::array<std::string, 256> glyphs = glyphBytes(charset, use);
    std::string out = resultsRows(outcome.designed, glyphs);
    if (const auto& wire = outcome.standardWire) {
        out += '\n';
        for (const unsigned char c : cp866(standardWireHeading(*wire))) out += glyphs[c];
        out += '\n';
        out += resultsRows(wire->sizing, glyphs);
    }
    return out;
}

}  // namespace shuntcalc::cli
