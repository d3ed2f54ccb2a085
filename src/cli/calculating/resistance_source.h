#pragma once
// Where the resistance comes from when it is not given: the rated voltage
// drop of the meter that will read the shunt (rh = U / ih), or the range of
// a meter the shunt extends (rh = IM·RM / (ih − IM)). Each is formed in
// extended precision from the stored singles and stored once as a single,
// as every figure of the calculation is.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cli/reading/inputs.h"
#include "cli/reading/sweep.h"

namespace shuntcalc::cli {

struct VoltageDrop {
    float value = 0.0f;  // as given: millivolts, or volts when `volts`
    bool volts = false;
};

struct MeterRange {
    float current = 0.0f;     // its full-scale current, A
    float resistance = 0.0f;  // its own resistance, ohm
};

using ResistanceSource = std::variant<VoltageDrop, MeterRange>;

// The option's name for messages: "--drop" or "--meter".
std::string sourceOption(const ResistanceSource& source);

// --drop's value: a number or a sweep of numbers, in mV, or with "mV" or
// "V" after it in any case ("75mV", "75mv", "0.075V", "60,75,100mV"); the
// unit is the whole value's, written once at its end. Two whole numbers
// joined by a comma are a decimal comma with a unit too ("60,75mV").
struct DropReading {
    SweepReading numbers;
    bool volts = false;
};
DropReading readDrop(std::string_view text);

// --meter's value "IM,RM": two numbers, or the problem.
struct MeterReading {
    MeterRange meter;
    std::string problem;
};
MeterReading readMeter(std::string_view text);

// Why the source cannot give a resistance at this current: a meter's range
// is extended only by a current above its full-scale current.
std::optional<std::string> sourceProblem(const ResistanceSource& source, float current);

// The resistance at this current. Throws CalculationError (a fault, such as
// a current of 0 under a voltage drop, or the problem above).
float resistanceFrom(const ResistanceSource& source, float current);

// The inputs with the resistance the source gives at their current, when
// they have a current and no resistance of their own; unchanged otherwise.
// Throws CalculationError.
Inputs withSourcedResistance(const Inputs& inputs, const std::optional<ResistanceSource>& source);

// The message when the inputs have neither a resistance nor the current the
// source needs: "missing --current (--ih): --drop needs it".
std::optional<std::string> sourceMissing(const Inputs& inputs, const ResistanceSource& source, Naming naming);

}  // namespace shuntcalc::cli
