#pragma once
// The operations of Extended computed by MPFR: 64-bit precision, the
// exponent range of the extended format with its subnormals, rounding to
// nearest with ties to even; and the rounding to single from the definition
// of the single grid. An independent reference for every result bit.

#include <cstdint>

#include <mpfr.h>

#include "compute/extended_type.h"

namespace shuntcalc::check {

class MpfrReference {
public:
    MpfrReference();
    ~MpfrReference();
    MpfrReference(const MpfrReference&) = delete;
    MpfrReference& operator=(const MpfrReference&) = delete;

    Extended add(Extended a, Extended b);
    Extended subtract(Extended a, Extended b);
    Extended multiply(Extended a, Extended b);
    Extended divide(Extended a, Extended b);
    Extended squareRoot(Extended a);
    Extended power(Extended base, Extended exponent);
    // The nearest single as its bits; an infinity beyond the single range.
    std::uint32_t single(Extended value);

    // (value - exact) in units of the last place of exact, for values within
    // a few units of it.
    long unitsFrom(Extended value, Extended exact);

    // The errors of the power's kernels, in units of 2^-128.
    double log2FractionError(std::uint64_t significand, detail::UInt128 approximation);
    double exp2FractionError(detail::UInt128 fraction, detail::UInt128 approximation);

private:
    using BinaryOperation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

    void load(mpfr_t target, Extended value);
    Extended result(int inexact);
    Extended binary(BinaryOperation operation, Extended a, Extended b);

    mpfr_t a_, b_, r_, wide_, wide2_;
};

}  // namespace shuntcalc::check
