#pragma once
// The program's arithmetic: every value is stored as an IEEE single, and
// everything between two stores runs in the 80-bit extended format (64-bit
// significand, round to nearest even) of the type Extended. Faults are found
// by explicit tests on the operands and on each stored value; the type itself
// has no infinities or NaNs, so no fault can slip through as one.
//
// Additions, subtractions and multiplications are the plain operators on
// Extended: the operands all come from singles, and a few products or
// quotients of singles stay far inside the extended range, so they can
// neither overflow nor underflow there.

#include "compute/extended_type.h"

namespace shuntcalc {

// A value about to be stored into a field or a single-precision variable:
// rounds it to single precision, nearest with ties to even. A value whose
// rounding leaves the single range is an Overflow fault (6); one that rounds to
// the largest single is fine, and one too small becomes a denormal or a zero
// without a fault.
float storeSingle(Extended value);

// dividend / divisor. A zero divisor faults: Division by zero (11) for a
// non-zero dividend, Overflow (6) for 0 / 0, the invalid operation.
Extended divide(Extended dividend, Extended divisor);

// Square root; a negative operand is an Illegal function call (5).
Extended squareRoot(Extended value);

// base raised to exponent, for the three exponents the calculation has: 2,
// 3 and the single nearest one third (0x3EAAAAAB, a little above 1/3). The
// squares and cubes are rounded once from their exact values, ties to even;
// the power with one third is the extended value nearest to the exact one,
// except where that lies within 2^-52 units of its last place from a
// rounding boundary, where it can be one unit off (it is never an exact tie,
// nor exactly a value of the format). A zero
// base gives 0. A negative base takes the power of its magnitude, negated for
// the cube; with one third, no integer, it is an Illegal function call (5).
// Any other exponent is a defect of the program and throws
// std::invalid_argument: no other power is worked out or checked.
Extended power(Extended base, Extended exponent);

namespace detail {

// x^3 for a positive x, rounded once from the exact product.
Extended cube(Extended base);

// base^(single nearest 1/3) for a positive base, as 2^(y log2 base) on
// 128-bit fractions, with the accuracy promised above.
Extended oneThirdPower(Extended base);

}  // namespace detail

}  // namespace shuntcalc
