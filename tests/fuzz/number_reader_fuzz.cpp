// Any typed line: the reader must not crash, an accepted number must be a
// finite single, and blanks before or after the line must change nothing.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/numbers/number_reader.h"

namespace {

bool same(const shuntcalc::NumberReading& a, const shuntcalc::NumberReading& b) {
    if (a.status != b.status) return false;
    if (a.status != shuntcalc::NumberStatus::Ok) return true;
    return a.value == b.value && std::signbit(a.value) == std::signbit(b.value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const shuntcalc::NumberReading reading = shuntcalc::readNumber(text);
    if (reading.status == shuntcalc::NumberStatus::Ok && !std::isfinite(reading.value)) std::abort();
    if (!same(reading, shuntcalc::readNumber(" " + text))) std::abort();
    if (!same(reading, shuntcalc::readNumber(text + "\t"))) std::abort();
    return 0;
}
