#include "cli/calculation.h"

#include <array>
#include <cstddef>
#include <optional>

#include "base/fault.h"
#include "cli/fault_reason.h"
#include "cli/value_reading.h"
#include "compute/round3.h"
#include "compute/shown_figures.h"
#include "compute/sizing.h"
#include "console/numbers/number_format.h"

namespace shuntcalc::cli {

namespace {

// The parameter set as the start-up and the edit codes leave it before the
// calculation: the inputs in their fields, the material as its code selects
// it, and the code entered last, which chooses the case.
struct Starting {
    ParamSet params;
    std::string material;
    std::optional<float> density;
    const Material* row = nullptr;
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
    if (inputs.material) {
        const Material* row = findAnyMaterial(*inputs.material);
        if (row == nullptr) throw CalculationError("unknown material '" + printable(*inputs.material) + "'");
        applyMaterial(p, *row);
        start.row = row;
        start.material = std::string(row->code);
        start.density = row->density;
        // The screen knows the menu's five; an alloy it shows as one's own.
        p.materialCode = findMaterial(row->code) != nullptr ? start.material : "ro";
    } else {
        take(Input::Resistivity, p.ro);
        take(Input::Tempco, p.tc);
        start.material = "ro";
        start.density = inputs[Input::Density];
        p.materialCode = "ro";
    }
    p.lastCode = std::string(lastCodeFor(inputs));
    p.startCode = p.materialCode;
    return start;
}

[[noreturn]] void cannot(Quantity quantity, const std::string& reason) {
    throw CalculationError("cannot compute " + std::string(quantityName(quantity)) + ": " + reason);
}

// The quantity a step of the calculation computes, as the messages name it:
// the strip design finds its ratio only on the way to the width.
Quantity quantityOf(SizingCase sizingCase, SizingStep step) {
    switch (step) {
    case SizingStep::Diameter: return Quantity::Diameter;
    case SizingStep::WidthRatio: return sizingCase == SizingCase::Strip ? Quantity::Width : Quantity::WidthRatio;
    case SizingStep::Width: return Quantity::Width;
    case SizingStep::CrossSection: return Quantity::CrossSection;
    case SizingStep::Length: return Quantity::Length;
    case SizingStep::Surface: return Quantity::Surface;
    case SizingStep::Overheating: return Quantity::Overheating;
    }
    return Quantity::Diameter;
}

Quantity quantityOf(FigureId id) {
    switch (id) {
    case FigureId::Diameter: return Quantity::Diameter;
    case FigureId::Width: return Quantity::Width;
    case FigureId::Length: return Quantity::Length;
    case FigureId::CrossSection: return Quantity::CrossSection;
    case FigureId::Surface: return Quantity::Surface;
    case FigureId::Overheating: return Quantity::Overheating;
    case FigureId::TemperatureError: return Quantity::TemperatureError;
    case FigureId::Power: return Quantity::Power;
    case FigureId::VoltageDrop: return Quantity::VoltageDrop;
    case FigureId::CurrentDensity: return Quantity::CurrentDensity;
    case FigureId::Mass: return Quantity::Mass;
    default: return Quantity::Length;  // the others are shown as stored: they cannot fail
    }
}

// The factors of a figure formed as a product, for the message.
std::string_view productOf(FigureId id) {
    switch (id) {
    case FigureId::Width: return "the thickness and the width ratio";
    case FigureId::Power: return "the current, the current again and the resistance";
    case FigureId::VoltageDrop: return "the current, the resistance and 1000";
    case FigureId::Mass: return "the density, the cross-section and the length, over 1000,";
    default: return "the temperature coefficient and the overheating";
    }
}

// The figure as the screen forms it, with a fault told in words: a product
// beyond the single range cannot be computed, a value too small for round3
// cannot be shown. The current density is the one quotient: its divisor,
// the cross-section, could be 0 or so small that the quotient leaves the
// single range.
Figure makeFigure(FigureId id, const ParamSet& p, float density = 0.0f) {
    const FigureInfo& info = figureInfo(id);
    float formed = 0.0f;
    try {
        formed = formedValue(id, p, density);
    } catch (const Fault& fault) {
        if (id == FigureId::CurrentDensity) {
            if (fault.number() == kDivisionByZero) cannot(quantityOf(id), "the cross-section is 0 (division by zero)");
            if (p.ss == 0.0f) cannot(quantityOf(id), "the cross-section is 0, and so is the current (0 divided by 0)");
            cannot(quantityOf(id), "the current over the cross-section is beyond the single-precision range, "
                                   "about 3.4E+38 (overflow)");
        }
        cannot(quantityOf(id), "the product of " + std::string(productOf(id)) +
                                   " is beyond the single-precision range, about 3.4E+38 (overflow)");
    }
    float shown = formed;
    if (info.rounded) {
        try {
            shown = round3(formed);
        } catch (const Fault&) {
            throw CalculationError("cannot show " + std::string(quantityName(quantityOf(id))) + ": " + roundingReason());
        }
    }
    // What is held is what was formed, but for the width, held as wh.
    const float stored = id == FigureId::Width ? storedValue(id, p) : formed;
    return {info.key, stored, shown, info.unit};
}

}  // namespace

std::string shownText(float displayed) {
    std::string text = formatNumber(displayed);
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
    const Starting start = startingParams(inputs);
    const ParamSet& before = start.params;
    params = before;
    try {
        computeSizing();
    } catch (const Fault& fault) {
        const SizingProgress& run = sizingProgress();
        const Quantity failed = quantityOf(run.sizingCase, run.step);
        cannot(failed, faultReason(run.sizingCase, failed, before, fault.number()));
    }
    const ParamSet& p = params;

    // Formed in the order the results screen forms them, so that the first
    // one that faults is the one the screen would stop at, each into its
    // place by id: a batch makes a set per row, and neither the set nor its
    // order needs the heap or a search.
    std::array<std::optional<Figure>, kFigureCount> byId{};
    auto form = [&](FigureId id, float density) { byId[static_cast<std::size_t>(id)] = makeFigure(id, p, density); };
    for (FigureId id : screenFigures(p)) form(id, 0.0f);
    // The coefficient is not on the screen, but a script wants it too.
    form(FigureId::Tempco, 0.0f);
    // So are the figures a designer asks for; the mass only with a density.
    form(FigureId::Power, 0.0f);
    form(FigureId::VoltageDrop, 0.0f);
    form(FigureId::CurrentDensity, 0.0f);
    if (start.density) form(FigureId::Mass, *start.density);

    // Written out in the order of the inputs, then the results; the
    // quantities of the other layout are absent.
    static constexpr FigureId kOutputOrder[] = {
        FigureId::Resistance,   FigureId::Current, FigureId::Overheating, FigureId::Diameter,
        FigureId::Thickness,    FigureId::Width,   FigureId::Length,      FigureId::CrossSection,
        FigureId::Surface,      FigureId::Resistivity, FigureId::Tempco,  FigureId::TemperatureError,
        FigureId::Power,        FigureId::VoltageDrop, FigureId::CurrentDensity, FigureId::Mass,
    };
    Sizing sizing{sizingProgress().sizingCase, start.material, p, start.density, start.row, {}};
    for (FigureId id : kOutputOrder) {
        if (const auto& figure = byId[static_cast<std::size_t>(id)]) sizing.figures.push_back(*figure);
    }
    return sizing;
}

}  // namespace shuntcalc::cli
