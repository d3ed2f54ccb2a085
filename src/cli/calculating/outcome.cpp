/*
 * Runs the sizing once for the inputs and, when a wire series is asked for, a second time with the
 * diameter of a wire from that series. The second run depends on the first, whose designed
 * diameter selects the wire, so a failure in either ends the whole row with a CalculationError.
 */
#include "cli/calculating/outcome.h"

namespace shuntcalc::cli {

std::optional<std::string> wireProblem(const Inputs& inputs, Naming naming) {
    if (caseFor(inputs) == SizingCase::RoundWire) return std::nullopt;
    const std::string wire = naming == Naming::Option ? "--wire" : "a standard wire";
    return wire + " needs a round-wire design (an overheating, no diameter or width, a thickness of 0 or none), not " +
           std::string(caseDescription(caseFor(inputs)));
}

Outcome calculateOutcome(const Inputs& inputs, std::optional<WireSeries> series) {
    if (series) {
        if (auto problem = wireProblem(inputs, Naming::Column)) throw CalculationError(*problem);
    }
    Outcome outcome{calculate(inputs), std::nullopt};
    if (!series) return outcome;

    const float designed = outcome.designed.params.dh;
    // Compares the stored diameter, not the rounded one: a design of 0.9001 mm passes over the R20
    // wire of 0.900 mm and takes 1.000 mm.
    const StandardWire* wire = smallestAtOrAbove(*series, designed);
    if (wire == nullptr) {
        const StandardWire& thickest = wireSeries(*series).back();
        // An R20 wire is named by its diameter already; a gauge needs it said.
        const std::string thickestText = *series == WireSeries::R20
                                             ? thickest.name
                                             : thickest.name + " (" + shownText(thickest.diameter) + " mm)";
        throw CalculationError("the designed diameter of " + shownText(findFigure(outcome.designed, "diameter")->shown) +
                               " mm is above the thickest wire of the series, " + thickestText);
    }

    // The wire one can buy, worked out as the code dh works out a typed diameter.
    Inputs asBought = inputs;
    // With the diameter given, the overheating becomes a result, so its input has to go;
    // resistance, current and material stay as they were.
    asBought[Input::Diameter] = wire->diameter;
    asBought[Input::Overheating].reset();
    asBought[Input::Thickness].reset();
    try {
        outcome.standardWire = WireOutcome{*series, *wire, calculate(asBought)};
    } catch (const CalculationError& error) {
        // The wire's name in front tells this failure from one of the design itself.
        throw CalculationError(wire->name + ": " + error.what());
    }
    return outcome;
}

}  // namespace shuntcalc::cli
