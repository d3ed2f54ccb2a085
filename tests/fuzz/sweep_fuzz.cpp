// Any value of a number option, as a list, a range or a plain number, and
// the same text as --drop and --meter read it: the readers must not crash
// or run away; an accepted sweep has between one and the most values, all
// finite singles; a range's values move one way, never twice the same;
// and a refused text always names the option.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/calculating/resistance_source.h"
#include "cli/reading/sweep.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const shuntcalc::cli::SweepReading reading = shuntcalc::cli::readSweep(text, "--ih");
    if (reading.problem.empty()) {
        check(!reading.values.empty() && reading.values.size() <= shuntcalc::cli::kMaxSweepRows + 1);
        for (float value : reading.values) check(std::isfinite(value));
        check(reading.sweep || reading.values.size() == 1);
        if (text.find(':') != std::string::npos && reading.values.size() > 1) {
            // The values of a range move one way, from the first, and no
            // value comes twice (a step finer than the singles is refused).
            const bool up = reading.values.back() > reading.values.front();
            for (std::size_t i = 1; i < reading.values.size(); ++i)
                check(up ? reading.values[i] > reading.values[i - 1] : reading.values[i] < reading.values[i - 1]);
        }
    } else {
        check(reading.values.empty() && reading.problem.starts_with("--ih: "));
    }
    const shuntcalc::cli::DropReading drop = shuntcalc::cli::readDrop(text);
    check(drop.numbers.problem.empty() != drop.numbers.values.empty());
    const shuntcalc::cli::MeterReading meter = shuntcalc::cli::readMeter(text);
    check(meter.problem.empty() || meter.problem.starts_with("--meter: "));
    return 0;
}
