#include "compute/faulting_arithmetic.h"


#include "base/bit_cast.h"
#include "base/fault.h"

namespace shuntcalc {
namespace {

// Whether an extended value is an integer, and an odd one.
bool isInteger(Extended value) {
    if (value.isZero()) return true;
    if (value.exponent() < 0) return false;
    if (value.exponent() >= 63) return true;
    return (value.significand() << (value.exponent() + 1)) == 0;
}

bool isOdd(Extended value) {
    if (value.isZero() || value.exponent() < 0 || value.exponent() > 63) return false;
    return ((value.significand() >> (63 - value.exponent())) & 1) != 0;
}

}  // namespace

float storeSingle(Extended value) {
    const std::uint32_t bits = value.singleBits();
    if ((bits & 0x7F800000u) == 0x7F800000u) raiseFault(kOverflow);
    return bitCast<float>(bits);
}

Extended divide(Extended dividend, Extended divisor) {
    if (divisor.isZero()) raiseFault(dividend.isZero() ? kOverflow : kDivisionByZero);
    return detail::quotient(dividend, divisor);
}

Extended squareRoot(Extended value) {
    if (value < 0.0f) raiseFault(kIllegalFunctionCall);
    return detail::root(value);
}

Extended power(Extended base, Extended exponent) {
    if (base.isZero()) return 0.0f;
    if (base > 0.0f) return detail::powerOfPositive(base, exponent);
    // A negative base has a real power only for an integer exponent.
    if (!isInteger(exponent)) raiseFault(kIllegalFunctionCall);
    const Extended magnitude = detail::powerOfPositive(-base, exponent);
    return isOdd(exponent) ? -magnitude : magnitude;
}

}  // namespace shuntcalc
