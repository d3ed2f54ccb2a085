#include "compute/faulting_arithmetic.h"

#include <stdexcept>

#include "base/bit_cast.h"
#include "base/fault.h"

namespace shuntcalc {

namespace {

constexpr float kOneThird = 0.333333343f;
static_assert(bitCast<std::uint32_t>(kOneThird) == 0x3EAAAAAB);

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
    if (exponent == Extended(2.0f)) return base * base;  // (-x)^2 = x^2, and any zero squares to +0
    if (exponent == Extended(3.0f)) {
        if (base.isZero()) return 0.0f;
        return base.negative() ? -detail::cube(-base) : detail::cube(base);
    }
    if (exponent == Extended(kOneThird)) {
        if (base.isZero()) return 0.0f;
        // A negative base has a real power only for an integer exponent.
        if (base.negative()) raiseFault(kIllegalFunctionCall);
        return detail::oneThirdPower(base);
    }
    throw std::invalid_argument("a power with an exponent other than 2, 3 or one third");
}

}  // namespace shuntcalc
