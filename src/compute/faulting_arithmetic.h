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

// base raised to exponent, computed as 2 to the power (exponent * log2 base)
// with the integer and fractional parts of that product applied apart. A zero
// base gives 0. A negative base takes the power of its magnitude, negated for
// an odd integer exponent; with a non-integer exponent it is an Illegal
// function call (5).
Extended power(Extended base, Extended exponent);

namespace detail {

// The power of a positive base: the extended value nearest to the exact
// power, except where that lies within about 2^-52 of its last place from a
// rounding boundary; there an integer exponent 1, 2 or 3 is decided exactly
// (a single's cube can be an exact tie), any other keeps the rounding of its
// 128-bit approximation, off by at most one unit.
Extended powerOfPositive(Extended base, Extended exponent);

}  // namespace detail

}  // namespace shuntcalc
