#include "compute/extended.h"

#include <cmath>

#include "control/fault.h"

namespace shuntcalc {
namespace {

// Halfway between the largest single (0x1.fffffep127) and 2^128. Its own
// rounding goes to the even neighbour, 2^128, which is no single any more, so
// everything from here up overflows when it is stored.
constexpr long double kFirstOverflowingMagnitude = 0x1.ffffffp127L;

long double powerOfPositive(long double base, long double exponent) {
    const long double product = exponent * std::log2(base);
    const long double whole = std::nearbyint(product);
    // product - whole is exact and lies within [-0.5, 0.5], where exp2 is at
    // its most accurate; the whole part only moves the binary exponent.
    return std::ldexp(std::exp2(product - whole), static_cast<int>(whole));
}

}  // namespace

float storeSingle(long double value) {
    if (std::isnan(value)) raiseFault(kOverflow);
    if (std::fabs(value) >= kFirstOverflowingMagnitude) raiseFault(kOverflow);
    return static_cast<float>(value);
}

long double divide(long double dividend, long double divisor) {
    if (divisor == 0.0L) raiseFault(dividend == 0.0L ? kOverflow : kDivisionByZero);
    return dividend / divisor;
}

long double squareRoot(long double value) {
    if (value < 0.0L) raiseFault(kIllegalFunctionCall);
    return std::sqrt(value);
}

long double power(long double base, long double exponent) {
    if (base == 0.0L) return 0.0L;
    if (base > 0.0L) return powerOfPositive(base, exponent);
    // A negative base has a real power only for an integer exponent.
    if (std::nearbyint(exponent) != exponent) raiseFault(kIllegalFunctionCall);
    const long double magnitude = powerOfPositive(-base, exponent);
    const bool odd = std::fmod(exponent, 2.0L) != 0.0L;
    return odd ? -magnitude : magnitude;
}

}  // namespace shuntcalc
