#include "cli/calculation.h"

#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "cli/fault_reason.h"
#include "compute/extended.h"
#include "compute/round3.h"
#include "compute/sizing.h"
#include "console/prompt/number_format.h"
#include "control/fault.h"

namespace shuntcalc::cli {

namespace {

using Field = float ParamSet::*;
struct Step {
    Field field;
    Quantity quantity;
};

// The fields each case stores, in the order it stores them (the thickness
// that the diameter case sets to 0 first cannot fail and is left out).
std::span<const Step> storedSteps(SizingCase sizingCase) {
    static constexpr Step kDiameterGiven[] = {{&ParamSet::ss, Quantity::CrossSection}, {&ParamSet::lh, Quantity::Length},
                                              {&ParamSet::sp, Quantity::Surface}, {&ParamSet::th, Quantity::Overheating}};
    static constexpr Step kWidthGiven[] = {{&ParamSet::ss, Quantity::CrossSection}, {&ParamSet::lh, Quantity::Length},
                                           {&ParamSet::sp, Quantity::Surface}, {&ParamSet::th, Quantity::Overheating},
                                           {&ParamSet::wr, Quantity::WidthRatio}};
    static constexpr Step kRoundWire[] = {{&ParamSet::dh, Quantity::Diameter}, {&ParamSet::ss, Quantity::CrossSection},
                                          {&ParamSet::sp, Quantity::Surface}, {&ParamSet::lh, Quantity::Length}};
    static constexpr Step kStrip[] = {{&ParamSet::wr, Quantity::Width}, {&ParamSet::wh, Quantity::Width},
                                      {&ParamSet::ss, Quantity::CrossSection}, {&ParamSet::sp, Quantity::Surface},
                                      {&ParamSet::lh, Quantity::Length}};
    switch (sizingCase) {
    case SizingCase::DiameterGiven: return kDiameterGiven;
    case SizingCase::WidthGiven: return kWidthGiven;
    case SizingCase::RoundWire: return kRoundWire;
    case SizingCase::Strip: return kStrip;
    }
    return {};
}

// The parameter set as the start-up and the edit codes leave it before the
// calculation of the case.
ParamSet startingParams(const Inputs& inputs, SizingCase sizingCase) {
    ParamSet p;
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
        const Material* row = findMaterial(*inputs.material);
        if (row == nullptr) throw CalculationError("unknown material '" + *inputs.material + "'");
        p.ro = row->ro;
        p.tc = row->tc;
        p.materialCode = std::string(row->code);
    } else {
        take(Input::Resistivity, p.ro);
        take(Input::Tempco, p.tc);
        p.materialCode = "ro";
    }
    // The code entered last chooses the case. For a design it is th, as
    // after typing an overheating: never ro, whose screen leaves the
    // temperature error out.
    switch (sizingCase) {
    case SizingCase::DiameterGiven: p.lastCode = "dh"; break;
    case SizingCase::WidthGiven: p.lastCode = "wh"; break;
    case SizingCase::RoundWire:
    case SizingCase::Strip: p.lastCode = "th"; break;
    }
    p.startCode = p.materialCode;
    return p;
}

[[noreturn]] void cannot(Quantity quantity, const std::string& reason) {
    throw CalculationError("cannot compute " + std::string(quantityName(quantity)) + ": " + reason);
}

void runSizing(SizingCase sizingCase, const ParamSet& before) {
    // Each step the case stores starts out as NaN, which no calculation ever
    // stores; after a fault the first one still NaN is the step that failed.
    const std::span<const Step> steps = storedSteps(sizingCase);
    for (const Step& step : steps) params.*step.field = std::numeric_limits<float>::quiet_NaN();
    try {
        computeSizing();
    } catch (const Fault& fault) {
        for (const Step& step : steps) {
            if (std::isnan(params.*step.field))
                cannot(step.quantity, faultReason(sizingCase, step.quantity, before, fault.number()));
        }
        cannot(steps.back().quantity, faultReason(sizingCase, steps.back().quantity, before, fault.number()));
    }
}

// The display figures, formed in the order the results screen forms them,
// so that the first one that faults is the one the screen would stop at.
class FigureMaker {
public:
    float rounded(float value, Quantity quantity) {
        try {
            return round3(value);
        } catch (const Fault&) {
            throw CalculationError("cannot show " + std::string(quantityName(quantity)) + ": " + roundingReason());
        }
    }
    // A product the screen stores as a single of its own before rounding it.
    float product(float a, float b, Quantity quantity, std::string_view what) {
        try {
            return storeSingle(Extended(a) * b);
        } catch (const Fault&) {
            cannot(quantity, "the product of " + std::string(what) +
                                 " is beyond the single-precision range, about 3.4E+38 (overflow)");
        }
    }
};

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
    const SizingCase sizingCase = caseFor(inputs);
    const ParamSet before = startingParams(inputs, sizingCase);
    params = before;
    runSizing(sizingCase, before);
    const ParamSet& p = params;

    FigureMaker make;
    const float overheating = make.rounded(p.th, Quantity::Overheating);
    const bool roundWire = p.hh == 0.0f;  // the screen's choice of layout
    const float length = make.rounded(p.lh, Quantity::Length);
    float diameter = 0.0f;
    float width = 0.0f;
    if (roundWire) {
        diameter = make.rounded(p.dh, Quantity::Diameter);
    } else {
        width = make.rounded(make.product(p.hh, p.wr, Quantity::Width, "the thickness and the width ratio"),
                             Quantity::Width);
    }
    const float section = make.rounded(p.ss, Quantity::CrossSection);
    const float surface = make.rounded(p.sp, Quantity::Surface);
    const float error = make.product(p.tc, p.th, Quantity::TemperatureError,
                                     "the temperature coefficient and the overheating");
    const float shownError = make.rounded(error, Quantity::TemperatureError);

    Sizing sizing{sizingCase, p.materialCode, p, {}};
    auto& f = sizing.figures;
    f.push_back({"resistance", p.rh, p.rh, nameOf(Input::Resistance).unit});
    f.push_back({"current", p.ih, p.ih, nameOf(Input::Current).unit});
    f.push_back({"overheating", p.th, overheating, nameOf(Input::Overheating).unit});
    if (roundWire) {
        f.push_back({"diameter", p.dh, diameter, "mm"});
    } else {
        f.push_back({"thickness", p.hh, p.hh, "mm"});  // shown as stored, every digit
        f.push_back({"width", p.wh, width, "mm"});
    }
    f.push_back({"length", p.lh, length, "mm"});
    f.push_back({"cross_section", p.ss, section, "mm²"});
    f.push_back({"surface", p.sp, surface, "mm²"});
    f.push_back({"resistivity", p.ro, p.ro, nameOf(Input::Resistivity).unit});
    f.push_back({"tempco", p.tc, p.tc, nameOf(Input::Tempco).unit});
    f.push_back({"temperature_error", error, shownError, "%"});
    return sizing;
}

}  // namespace shuntcalc::cli
