#include "cli/reading/sweep.h"

#include <cstdint>

#include "base/fault.h"
#include "cli/reading/shortest_decimal.h"
#include "cli/reading/text_helpers.h"
#include "cli/reading/value_reading.h"
#include "compute/faulting_arithmetic.h"

namespace shuntcalc::cli {

namespace {

SweepReading refused(std::string problem) { return {{}, true, std::move(problem)}; }

std::string emptyProblem(const std::string& what) { return what + ": the value is empty"; }

Extended whole(std::uint64_t n) { return Extended::fromParts(false, 63, n); }

// The number of steps from START to STOP, counted as an integer so that
// floating steps land on their end: the quotient (STOP - START) / STEP of
// the singles is a little off a whole number when the step has no exact
// single (0.1), and an end within a thousandth of a step, or within what
// the singles' own rounding can move a long range, counts as reached.
// The quotient is not negative and below kMaxSweepRows.
std::uint64_t stepsTo(Extended quotient) {
    std::uint64_t floor = 0;
    if (!quotient.isZero() && quotient.exponent() >= 0)
        floor = quotient.significand() >> (63 - quotient.exponent());
    const Extended fraction = quotient - whole(floor);
    const Extended tolerance = Extended(0x1p-10f) + quotient * Extended(0x1p-21f);
    return Extended(1.0f) - fraction <= tolerance ? floor + 1 : floor;
}

bool isDecimalComma(std::string_view text) { return looksLikeDecimalComma(text) || isWholeNumbersWithComma(text); }

SweepReading readRange(std::string_view text, const std::string& what, std::string_view unit) {
    const std::vector<std::string_view> parts = split(text, ':');
    const std::string quoted = "'" + printable(text) + "'";
    for (std::string_view part : parts)
        if (isDecimalComma(part)) return refused(decimalCommaProblem(text, what, unit));
    if (parts.size() != 3) return refused(what + ": " + quoted + " is not START:STOP:STEP");
    if (text.find(',') != std::string_view::npos) return refused(what + ": " + quoted + " is a list or a range, not both");
    float ends[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        if (trimmed(parts[i]).empty()) return refused(emptyProblem(what));
        const ValueReading reading = readValue(parts[i], what);
        if (!reading.problem.empty()) return refused(reading.problem);
        ends[i] = reading.value;
    }
    const Extended start = ends[0];
    const Extended stop = ends[1];
    const Extended step = ends[2];
    if (step.isZero()) return refused(what + ": " + quoted + ": the step is 0");
    const Extended distance = stop - start;
    if (!distance.isZero() && distance.negative() != step.negative())
        return refused(what + ": " + quoted + ": a step of " + shortestDecimal(ends[2]) + " never goes from " +
                       shortestDecimal(ends[0]) + " to " + shortestDecimal(ends[1]));
    const Extended quotient = divide(distance, step);
    if (quotient >= Extended(static_cast<float>(kMaxSweepRows)))
        return refused(what + ": " + quoted + " has more than " + std::to_string(kMaxSweepRows) + " values");

    SweepReading reading;
    reading.sweep = true;
    const std::uint64_t steps = stepsTo(quotient);
    reading.values.reserve(steps + 1);
    try {
        for (std::uint64_t k = 0; k <= steps; ++k) reading.values.push_back(storeSingle(start + whole(k) * step));
    } catch (const Fault&) {
        return refused(what + ": " + quoted + " goes beyond the single-precision range, about 3.4E+38 (Overflow)");
    }
    // A step below the spacing of the singles somewhere on the way stores
    // two points as one single: the table would repeat rows and miss the
    // steps asked for. The points move one way, so a repeat is two
    // neighbours that are equal as numbers (-0 and 0 among them).
    for (std::size_t k = 1; k < reading.values.size(); ++k) {
        if (reading.values[k] == reading.values[k - 1])
            return refused(what + ": " + quoted + ": the step is finer than the singles near " +
                           shortestDecimal(reading.values[k]) + " (points would repeat)");
    }
    return reading;
}

SweepReading readList(std::string_view text, const std::string& what, std::string_view unit) {
    if (isDecimalComma(text)) return refused(decimalCommaProblem(text, what, unit));
    SweepReading reading;
    reading.sweep = true;
    for (std::string_view item : split(text, ',')) {
        if (trimmed(item).empty()) return refused(emptyProblem(what));
        const ValueReading value = readValue(item, what);
        if (!value.problem.empty()) return refused(value.problem);
        reading.values.push_back(value.value);
    }
    return reading;
}

}  // namespace

bool looksLikeDecimalComma(std::string_view text) {
    if (text.find(',') == std::string_view::npos) return false;
    for (std::string_view item : split(text, ',')) {
        const std::string_view bare = trimmed(item);
        if (bare.size() >= 2 && bare[0] == '0' && bare[1] >= '0' && bare[1] <= '9') return true;
    }
    return false;
}

bool isWholeNumbersWithComma(std::string_view text) {
    const std::string_view bare = trimmed(text);
    const std::size_t comma = bare.find(',');
    if (comma == std::string_view::npos) return false;
    std::string_view first = bare.substr(0, comma);
    const std::string_view second = bare.substr(comma + 1);
    if (first.starts_with('+') || first.starts_with('-')) first.remove_prefix(1);
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return digits(first) && digits(second);
}

std::string decimalCommaProblem(std::string_view text, const std::string& what, std::string_view unit) {
    const std::string written = printable(unit);
    std::string problem = what + ": '" + printable(text) + written + "' is not a number: the decimal point is '.'";
    // Two whole numbers may have been meant as a list; say how to write one,
    // unless an item begins with 0 and a digit, which no list takes.
    if (isWholeNumbersWithComma(text) && !looksLikeDecimalComma(text)) {
        const std::string_view bare = trimmed(text);
        const std::size_t comma = bare.find(',');
        const std::string first = printable(bare.substr(0, comma));
        const std::string second = printable(bare.substr(comma + 1));
        problem += " (for a list of " + first + " and " + second + ", write '" + first + ", " + second + written +
                   "' or " + first + ".0," + second + written + ")";
    }
    return problem;
}

SweepReading readSweep(std::string_view text, const std::string& what, std::string_view unit) {
    if (text.find(':') != std::string_view::npos) return readRange(text, what, unit);
    if (text.find(',') != std::string_view::npos) return readList(text, what, unit);
    const ValueReading reading = readValue(text, what);
    if (!reading.problem.empty()) return {{}, false, reading.problem};
    return {{reading.value}, false, {}};
}

}  // namespace shuntcalc::cli
