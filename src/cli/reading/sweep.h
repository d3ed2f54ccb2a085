#pragma once
// A number input given as several values, for a table of designs: a list
// "5,10,20", or a range "START:STOP:STEP" that takes in both ends
// ("5:20:5" is 5, 10, 15 and 20). Each value is a stored single: a list's
// items as the prompts read them, a range's points formed as START + k·STEP
// in extended precision and stored once, so that 0.1:0.5:0.1 gives the five
// singles one would have typed.

#include <cstddef>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "cli/reading/inputs.h"

namespace shuntcalc::cli {

// The most points a range may have, and the most rows all the sweeps of a
// command line may give together: far more than any table a designer reads,
// and few enough that a slip of the step ends at once as a usage error
// instead of writing for hours.
inline constexpr std::size_t kMaxSweepRows = 1'000'000;

struct SweepReading {
    std::vector<float> values;  // one for a plain value
    bool sweep = false;         // a list or a range, even one of a single point
    std::string problem;        // empty when the text was read
};

// One input given as a sweep: its values, in order.
struct Sweep {
    std::optional<Input> input;  // none for the voltage drop of --drop
    std::vector<float> values;
    std::string option;          // as the command line wrote it, for messages: "--ih"
};

// `what` names the option in a message ("--ih: ..."). A plain number is read
// by readValue. A number written with a decimal comma is refused, never
// taken for a list: a list item that begins with 0 and a digit ("0,001",
// "1,05"), and two whole numbers joined by one comma alone ("1,5", "-12,75"),
// which is a list only with a blank after the comma ("1, 5") or a point on
// an item ("1.0,5"). A range whose points would not all differ as singles
// (a step below their spacing there) is refused. `unit`, as written after
// the numbers (--drop's "mV"), is quoted with them in the messages; it
// changes nothing else: "60,75mV" is a decimal comma as "60,75" is.
SweepReading readSweep(std::string_view text, const std::string& what, std::string_view unit = {});

// Whether the text is a decimal written with a comma: an item of a list
// that begins with 0 and a digit. The meter's pair uses this rule alone, as
// two whole numbers are its very form ("1,5" is 1 A through 5 ohm).
bool looksLikeDecimalComma(std::string_view text);
// Whether the text, without the blanks around it, is two whole numbers
// joined by one comma with a digit on each side: a sign may stand before
// the first, nothing else but digits.
bool isWholeNumbersWithComma(std::string_view text);
// "--rh: '0,001' is not a number: the decimal point is '.'", and for two
// whole numbers the two ways to write them as a list: "(for a list of 1
// and 5, write '1, 5' or 1.0,5)".
std::string decimalCommaProblem(std::string_view text, const std::string& what, std::string_view unit = {});

}  // namespace shuntcalc::cli
