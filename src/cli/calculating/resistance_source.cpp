#include "cli/calculating/resistance_source.h"

#include <algorithm>

#include "base/fault.h"
#include "cli/calculating/calculation.h"
#include "cli/calculating/fault_reason.h"
#include "cli/reading/shortest_decimal.h"
#include "cli/reading/text_helpers.h"
#include "cli/reading/value_reading.h"
#include "compute/faulting_arithmetic.h"

namespace shuntcalc::cli {

namespace {

[[noreturn]] void cannotComputeResistance(const std::string& reason) {
    throw CalculationError("cannot compute the resistance: " + reason);
}

struct DropUnit {
    std::size_t length = 0;  // of the unit as written
    bool volts = false;
};

// The unit a drop ends with, in any case, as people write it: "mV", "mv",
// "MV" (tried first, as they end in a V too), or "V", "v".
std::optional<DropUnit> unitAtEnd(std::string_view text) {
    const std::string end = lowered(text.substr(text.size() - std::min<std::size_t>(text.size(), 2)));
    if (end == "mv") return DropUnit{2, false};
    if (end.ends_with('v')) return DropUnit{1, true};
    return std::nullopt;
}

// Why the values before the drop's last unit cannot be read: a unit on an
// item of a list or a range, where the unit goes once, after the last
// value. With one unit throughout, the message shows the value so written.
std::optional<std::string> unitInsideProblem(std::string_view text, std::string_view numbers, bool lastHasUnit) {
    std::string unit(lastHasUnit ? trimmed(text.substr(numbers.size())) : std::string_view{});
    bool inside = false;
    bool mixed = false;
    std::string rewritten;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= numbers.size(); ++at) {
        if (at < numbers.size() && numbers[at] != ',' && numbers[at] != ':') continue;
        std::string_view item = trimmed(numbers.substr(start, at - start));
        if (const auto own = unitAtEnd(item)) {
            const std::string_view written = item.substr(item.size() - own->length);
            item = trimmed(item.substr(0, item.size() - own->length));
            if (item.empty()) return std::nullopt;  // a unit alone: no number, refused as such
            if (unit.empty()) unit = written;
            mixed = mixed || unitAtEnd(unit)->volts != own->volts;
            inside = true;
        }
        rewritten += item;
        if (at < numbers.size()) rewritten += numbers[at];
        start = at + 1;
    }
    if (!inside) return std::nullopt;
    const std::string problem = "--drop: '" + printable(text) + "': the unit goes once, at the end";
    if (mixed) return problem + ", the same for every value";
    // Two whole numbers joined by a comma alone would be a decimal comma:
    // the list of two takes a blank after it, and the shell's quotes.
    if (isWholeNumbersWithComma(rewritten)) {
        const std::size_t comma = rewritten.find(',');
        return problem + ": '" + printable(rewritten.substr(0, comma + 1) + " " + rewritten.substr(comma + 1) + unit) +
               "'";
    }
    return problem + ": " + printable(rewritten + unit);
}

}  // namespace

std::string sourceOption(const ResistanceSource& source) {
    return std::holds_alternative<VoltageDrop>(source) ? "--drop" : "--meter";
}

DropReading readDrop(std::string_view text) {
    // The unit ends the whole value.
    DropReading reading;
    std::string_view number = text.substr(0, text.find_last_not_of(" \t") + 1);
    const std::optional<DropUnit> unit = unitAtEnd(number);
    if (unit) {
        number.remove_suffix(unit->length);
        reading.volts = unit->volts;
        if (trimmed(number).empty()) {
            reading.numbers.problem = "--drop: '" + printable(text) + "' has a unit and no number";
            return reading;
        }
    }
    if (auto problem = unitInsideProblem(text, number, unit.has_value())) {
        reading.numbers.problem = *problem;
        return reading;
    }
    reading.numbers = readSweep(number, "--drop", text.substr(number.size()));
    return reading;
}

MeterReading readMeter(std::string_view text) {
    MeterReading reading;
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos ||
        looksLikeDecimalComma(text)) {
        reading.problem = "--meter: '" + printable(text) +
                          "' is not IM,RM, the full-scale current and the resistance of the meter (the decimal "
                          "point is '.')";
        return reading;
    }
    float* fields[] = {&reading.meter.current, &reading.meter.resistance};
    const std::string_view items[] = {text.substr(0, comma), text.substr(comma + 1)};
    for (std::size_t i = 0; i < 2; ++i) {
        if (trimmed(items[i]).empty()) {
            reading.problem = "--meter: the value is empty";
            return reading;
        }
        const ValueReading value = readValue(items[i], "--meter");
        if (!value.problem.empty()) {
            reading.problem = value.problem;
            return reading;
        }
        *fields[i] = value.value;
    }
    return reading;
}

std::optional<std::string> sourceProblem(const ResistanceSource& source, float current) {
    const auto* meter = std::get_if<MeterRange>(&source);
    if (meter == nullptr || current > meter->current) return std::nullopt;
    return "--meter: the current of " + shortestDecimal(current) + " A does not exceed the meter's full-scale current of " +
           shortestDecimal(meter->current) + " A";
}

float resistanceFrom(const ResistanceSource& source, float current) {
    if (auto problem = sourceProblem(source, current)) throw CalculationError(*problem);
    try {
        if (const auto* drop = std::get_if<VoltageDrop>(&source)) {
            // Millivolts over the current times a thousand: the product is
            // exact, so the quotient is the one rounding before the store.
            const Extended divisor = drop->volts ? Extended(current) : Extended(current) * Extended(1000.0f);
            return storeSingle(divide(drop->value, divisor));
        }
        const auto& meter = std::get<MeterRange>(source);
        return storeSingle(divide(Extended(meter.current) * Extended(meter.resistance),
                                  Extended(current) - Extended(meter.current)));
    } catch (const Fault& fault) {
        if (fault.number() == kDivisionByZero) cannotComputeResistance("the current is 0 (division by zero)");
        if (fault.number() == kOverflow && current == 0.0f)
            cannotComputeResistance("the current and the voltage drop are 0 (0 divided by 0)");
        cannotComputeResistance("it is " + std::string(kBeyondSingleRange));
    }
}

Inputs withSourcedResistance(const Inputs& inputs, const std::optional<ResistanceSource>& source) {
    if (!source || inputs.has(Input::Resistance) || !inputs.has(Input::Current)) return inputs;
    Inputs sourced = inputs;
    sourced[Input::Resistance] = resistanceFrom(*source, *inputs[Input::Current]);
    return sourced;
}

std::optional<std::string> sourceMissing(const Inputs& inputs, const ResistanceSource& source, Naming naming) {
    if (inputs.has(Input::Resistance) || inputs.has(Input::Current)) return std::nullopt;
    const std::string current = naming == Naming::Option ? "--current (--ih)" : "current";
    return "missing " + current + ": the resistance from " + sourceOption(source) + " needs it";
}

}  // namespace shuntcalc::cli
