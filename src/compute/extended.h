#pragma once
// The program's arithmetic: every value is stored as an IEEE single, and
// everything between two stores runs in the x87 extended format (64-bit
// significand, round to nearest even). Faults are found by explicit tests on
// the operands and on each stored value rather than by floating-point
// exception flags, so the result does not depend on what the compiler or an
// earlier statement left in the status word.
//
// Additions, subtractions and multiplications are written with the plain
// operators on long double: the operands all come from singles, and a few
// products or quotients of singles stay far inside the extended range, so
// they can neither overflow nor underflow there.

#include <cfloat>

namespace shuntcalc {

static_assert(LDBL_MANT_DIG == 64,
              "shuntcalc needs long double to be the 80-bit extended format with a 64-bit significand "
              "(x86-64 with GCC or Clang); the results are only bit-exact with it");

// A value about to be stored into a field or a single-precision variable:
// rounds it to single precision, nearest with ties to even. A value whose
// rounding leaves the single range is an Overflow fault (6); one that rounds to
// the largest single is fine, and one too small becomes a denormal or a zero
// without a fault.
float storeSingle(long double value);

// dividend / divisor. A zero divisor faults: Division by zero (11) for a
// non-zero dividend, Overflow (6) for 0 / 0, the invalid operation.
long double divide(long double dividend, long double divisor);

// Square root; a negative operand is an Illegal function call (5).
long double squareRoot(long double value);

// base raised to exponent, computed as 2 to the power (exponent * log2 base)
// with the integer and fractional parts of that product applied apart. A zero
// base gives 0. A negative base takes the power of its magnitude, negated for
// an odd integer exponent; with a non-integer exponent it is an Illegal
// function call (5).
long double power(long double base, long double exponent);

}  // namespace shuntcalc
