#include "compute/round3.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "base/fault.h"

namespace shuntcalc {

// The rounding is defined by its single-precision steps, including the
// slightly-too-large 0.1 it divides by; evaluated in any wider format it
// would give other last bits.
static_assert(FLT_EVAL_METHOD == 0, "round3 needs float arithmetic evaluated in single precision (SSE), "
                                    "not in a wider format");

namespace {

constexpr float kTenth = 0.1f;  // 0.10000000149011612, a little above one tenth

// A single-precision value about to be assigned: beyond the single range it
// is an Overflow fault instead of an infinity.
float checked(float value) {
    if (std::isinf(value)) raiseFault(kOverflow);
    return value;
}

// Nearest integer, ties to even, as a 16-bit integer. The magnitude is 0 or
// from 100 to 1000 here, so it always fits.
std::int16_t toInt16(float value) { return static_cast<std::int16_t>(std::nearbyint(value)); }

}  // namespace

float round3(float value) {
    // Only finite values ever reach here; an infinity or a NaN would never
    // leave the scaling loop, so it is refused like the other overflows.
    if (!std::isfinite(value)) raiseFault(kOverflow);

    float scale = 1.0f;
    // A zero is its own sign, so -0 comes back as -0.
    const float sign = value > 0.0f ? 1.0f : value < 0.0f ? -1.0f : value;
    float magnitude = std::fabs(value);
    for (;;) {
        if (magnitude <= 1000.0f && magnitude >= 100.0f) break;
        if (magnitude == 0.0f) break;
        if (magnitude > 1000.0f) {
            magnitude = magnitude / 10.0f;
            scale = scale / 10.0f;
        }
        // Dividing by the single 0.1 multiplies by slightly less than 10;
        // the displayed digits depend on exactly that.
        if (magnitude < 100.0f) {
            magnitude = checked(magnitude / kTenth);
            scale = checked(scale / kTenth);
        }
    }
    const std::int16_t integer = toInt16(magnitude);
    return checked((static_cast<float>(integer) * sign) / scale);
}

}  // namespace shuntcalc
