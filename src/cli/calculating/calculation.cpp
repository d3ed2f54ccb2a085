#include "cli/calculating/calculation.h"

#include <array>
#include <cstddef>
#include <optional>

#include "base/fault.h"
#include "cli/calculating/fault_reason.h"
#include "cli/reading/text_helpers.h"
#include "cli/reading/value_reading.h"
#include "compute/round3.h"
#include "compute/shown_figures.h"
#include "compute/sizing.h"
#include "console/numbers/number_format.h"
#include "screens/texts.h"

namespace shuntcalc::cli {

namespace {

// The parameter set as the start-up and the edit codes leave it before the
// calculation: the inputs in their fields and the material as its code
// selects it.
struct Starting {
    ParamSet params;
    std::string material;
    std::optional<float> density;
    const Material* row = nullptr;
    ResultsView view;
};

Starting startingParams(const Inputs& inputs) {
    Starting start;
    ParamSet& p = start.params;
    auto take = [&](Input input, float& field) {
        if (inputs.has(input)) field = *inputs[input];
    };
    take(Input::Resistance, p.rh);
    take(Input::Current, p.ih);
    take(Input::Overheating, p.th);
    take(Input::Thickness, p.hh);
    take(Input::Diameter, p.dh);
    take(Input::Width, p.wh);
    // A material of the list is named by its own label, the alloys too,
    // which the interactive menu does not offer; a resistivity given alone
    // is one's own material. The temperature error is always shown: the
    // command line has no code ro.
    start.view.materialLabel = texts::kOwnMaterialLabel;
    if (inputs.material) {
        const Material* row = findAnyMaterial(*inputs.material);
        if (row == nullptr) throw CalculationError("unknown material '" + printable(*inputs.material) + "'");
        applyMaterial(p, *row);
        start.row = row;
        start.material = std::string(row->code);
        start.density = row->density;
        start.view.materialLabel = row->label;
    } else {
        take(Input::Resistivity, p.ro);
        take(Input::Tempco, p.tc);
        start.material = "ro";
        start.density = inputs[Input::Density];
    }
    return start;
}

[[noreturn]] void cannot(std::string_view what, const std::string& reason) {
    throw CalculationError("cannot compute " + std::string(what) + ": " + reason);
}

// A formed figure's fault in words: a product beyond the single range, or
// for a quotient a divisor of 0 (0 / 0 faults as an overflow) or a
// quotient that leaves the single range.
[[noreturn]] void cannotForm(const FigureRow& row, int faultNumber, const ParamSet& p) {
    const FigureFactors& factors = row.factors;
    if (!factors.divisor.empty()) {
        const std::string divisor(factors.divisor);
        if (faultNumber == kDivisionByZero) cannot(row.faultName, divisor + " is 0 (division by zero)");
        if (p.*factors.divisorField == 0.0f)
            cannot(row.faultName, divisor + " is 0, and so is " + std::string(factors.dividend) + " (0 divided by 0)");
        cannot(row.faultName, std::string(factors.dividend) + " over " + divisor + " is " + std::string(kBeyondSingleRange));
    }
    cannot(row.faultName, "the product of " + std::string(factors.product) + " is " + std::string(kBeyondSingleRange));
}

// The figure as the screen forms it, with a fault told in words: a formed
// value that cannot be computed, or one too small for round3 to show.
Figure makeFigure(const FigureRow& row, const FigureSource& source) {
    float formed = 0.0f;
    try {
        formed = formedValue(row.id, source);
    } catch (const Fault& fault) {
        cannotForm(row, fault.number(), source.p);
    }
    float shown = formed;
    if (row.rounded) {
        try {
            shown = round3(formed);
        } catch (const Fault&) {
            throw CalculationError("cannot show " + std::string(row.faultName) + ": " + roundingReason());
        }
    }
    // What is held is what was formed, but for a figure a field holds.
    const float stored = row.field != nullptr ? source.p.*row.field : formed;
    return {row.id, row.key, stored, shown, row.unit};
}

}  // namespace

const Figure* FigureList::find(FigureId id) const {
    for (const Figure& figure : *this)
        if (figure.id == id) return &figure;
    return nullptr;
}

std::string shownText(float shown) {
    std::string text = formatNumber(shown);
    // The format's own sign position (a blank for a positive value) and its
    // trailing blank only space the number on the screen.
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

const Figure* findFigure(const Sizing& sizing, std::string_view key) {
    for (const Figure& figure : sizing.figures)
        if (figure.key == key) return &figure;
    return nullptr;
}

Sizing calculate(const Inputs& inputs) {
    Starting start = startingParams(inputs);
    const SizingCase sizingCase = caseFor(inputs);
    SizingResult run = sizeShunt(start.params, sizingCase);
    if (run.fault) {
        const SizingStep failed = run.progress.step;
        cannot(stepName(sizingCase, failed), faultReason(sizingCase, failed, start.params, run.fault->number()));
    }
    const ParamSet& p = run.params;
    const FigureSource source{p, start.density.value_or(0.0f)};

    // Formed in the order the results screen forms them, so that the first
    // one that faults is the one the screen would stop at, then the rest of
    // the table in its order; each into its place by id, so that neither
    // the set nor its order needs the heap or a search.
    std::array<std::optional<Figure>, kFigureCount> byId{};
    auto form = [&](const FigureRow& row) { byId[static_cast<std::size_t>(row.id)] = makeFigure(row, source); };
    for (const ScreenItem& item : resultsLayout(p, start.view))
        if (item.figure) form(figureRow(*item.figure));
    for (const FigureRow& row : kFigureTable) {
        // The screen's figures are those of its layout; the mass needs a density.
        if (row.group == FigureGroup::Screen || (row.needsDensity && !start.density)) continue;
        form(row);
    }

    Sizing sizing{sizingCase, std::move(start.material), p, start.view, start.density, start.row, {}};
    for (const std::optional<Figure>& figure : byId)
        if (figure) sizing.figures.items_[sizing.figures.size_++] = *figure;
    return sizing;
}

}  // namespace shuntcalc::cli
