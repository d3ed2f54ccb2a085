/*
 * Turns a parameter set into the results screen in three steps: a view is chosen from the codes, a
 * list of items is laid out from that view and the shape of the wire, and the list is drawn in
 * order. The layout holds no numbers. Each value is formed only while drawing, after its label is
 * out, so a fault stops the screen part way. No colour is set here, so the rows take whatever
 * attribute is in force.
 */
#include "screens/results.h"

#include "compute/shown_figures.h"
#include "console/numbers/number_format.h"
#include "console/screen/cp866.h"
#include "console/screen/screen.h"
#include "screens/session.h"
#include "screens/texts.h"

namespace shuntcalc {

namespace {

void text(std::string_view utf8) { printText(cp866(utf8)); }
void line(std::string_view utf8) { printLine(cp866(utf8)); }

ScreenItem figure(FigureId id, std::string_view unit, bool endsLine, int column = 0) {
    return {id, {}, unit, column, endsLine, false};
}

}  // namespace

ResultsView resultsViewFor(const ParamSet& p) {
    ResultsView view;
    if (const Material* row = findMaterial(p.materialCode)) {
        view.materialLabel = row->label;
    } else if (p.materialCode == "ro") {
        view.materialLabel = texts::kOwnMaterialLabel;
    }
    // materialCode stays "ro" until a material replaces it, while lastCode changes with each edit:
    // after "ro" and then "rh" the label is still the own one, but the error line is back.
    view.temperatureError = p.lastCode != "ro";
    return view;
}

std::vector<ScreenItem> resultsLayout(const ParamSet& p, const ResultsView& view) {
    std::vector<ScreenItem> items;
    if (view.materialLabel) {
        ScreenItem resistivity = figure(FigureId::Resistivity, texts::kResistivityUnit, true);
        resistivity.lead = *view.materialLabel;
        items.push_back(resistivity);
    }
    items.push_back(figure(FigureId::Resistance, texts::kResistanceUnit, false));
    items.push_back(figure(FigureId::Current, texts::kCurrentUnit, false));
    items.push_back(figure(FigureId::Overheating, texts::kOverheatingUnit, true));
    // Index of the next item pushed: 4 with a material line, 3 without. Both shapes push the
    // length first, so the flag set below lands on it.
    const std::size_t length = items.size();
    if (p.hh == 0.0f) {  // either sign of zero
        items.push_back(figure(FigureId::Length, texts::kMillimetres, true));
        items.push_back(figure(FigureId::Diameter, texts::kMillimetres, true));
        items.push_back(figure(FigureId::CrossSection, texts::kSquareMillimetres, false));
        items.push_back(figure(FigureId::Surface, texts::kSquareMillimetres, true, 40));
    } else {
        items.push_back(figure(FigureId::Length, texts::kMillimetresSep, true));
        // The thickness as stored, with every digit the format gives; the
        // width formed from the ratio, whatever wh holds.
        items.push_back(figure(FigureId::Thickness, texts::kMillimetresSep, false));
        items.push_back(figure(FigureId::Width, texts::kMillimetresSep, true, 35));
        items.push_back(figure(FigureId::CrossSection, texts::kSquareMillimetresSep, false));
        items.push_back(figure(FigureId::Surface, texts::kSquareMillimetres, true, 35));
    }
    items[length].blankLineBefore = true;
    if (view.temperatureError) {
        items.push_back(figure(FigureId::TemperatureError, texts::kPercent, true));
    } else {
        // An item without a figure is drawn as an empty line, which keeps the row where the error
        // would stand.
        items.push_back({});
    }
    return items;
}

void drawResults(const ParamSet& p, const ResultsView& view) {
    clearScreen();
    printLine();
    for (const ScreenItem& item : resultsLayout(p, view)) {
        if (item.blankLineBefore) printLine();
        if (!item.figure) {
            printLine();
            continue;
        }
        // Zero must not reach setColumn, which faults outside 1..80.
        if (item.column != 0) setColumn(item.column);
        if (!item.lead.empty()) text(item.lead);
        text(figureRow(*item.figure).label);
        printNumber(shownValue(*item.figure, {p}));
        if (item.endsLine) {
            line(item.unit);
        } else {
            text(item.unit);
        }
    }
}

void showResults() { drawResults(params, resultsViewFor(params)); }

}  // namespace shuntcalc
