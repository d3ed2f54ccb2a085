#pragma once
// The x87 extended format of x86 as a reference for Extended: exact
// conversions between the two, and the calculation as it was written on
// `long double` before the program had an arithmetic of its own. Only the
// tests, the reference tool and the benchmark use it, and only where
// `long double` is that format; the program itself never does.

#include <cfloat>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define SHUNTCALC_HAVE_X87 1

#include <cmath>
#include <cstdint>
#include <vector>

#include "compute/extended_type.h"
#include "base/fault.h"
#include "base/params.h"

namespace shuntcalc::x87 {

inline long double toLongDouble(Extended value) {
    const long double magnitude = std::ldexp(static_cast<long double>(value.significand()), value.exponent() - 63);
    return value.negative() ? -magnitude : magnitude;
}

// Exact for every finite normal long double; a NaN or an infinity has no
// Extended counterpart.
inline Extended fromLongDouble(long double value) {
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(value), &exponent);  // from 0.5 to 1
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    return Extended::fromParts(std::signbit(value), exponent - 1, significand);
}

// The extended arguments of the stores, in order, when a trace is set: the
// reference tool looks at how close to a single rounding boundary a store
// was where the two arithmetics part.
inline std::vector<long double>* storeTrace = nullptr;

inline float storeSingle(long double value) {
    if (storeTrace != nullptr) storeTrace->push_back(value);
    if (std::isnan(value)) raiseFault(kOverflow);
    if (std::fabs(value) >= 0x1.ffffffp127L) raiseFault(kOverflow);
    return static_cast<float>(value);
}

inline long double divide(long double dividend, long double divisor) {
    if (divisor == 0.0L) raiseFault(dividend == 0.0L ? kOverflow : kDivisionByZero);
    return dividend / divisor;
}

inline long double squareRoot(long double value) {
    if (value < 0.0L) raiseFault(kIllegalFunctionCall);
    return std::sqrt(value);
}

inline long double powerOfPositive(long double base, long double exponent) {
    const long double product = exponent * std::log2(base);
    const long double whole = std::nearbyint(product);
    return std::ldexp(std::exp2(product - whole), static_cast<int>(whole));
}

inline long double power(long double base, long double exponent) {
    if (base == 0.0L) return 0.0L;
    if (base > 0.0L) return powerOfPositive(base, exponent);
    if (std::nearbyint(exponent) != exponent) raiseFault(kIllegalFunctionCall);
    const long double magnitude = powerOfPositive(-base, exponent);
    const bool odd = std::fmod(exponent, 2.0L) != 0.0L;
    return odd ? -magnitude : magnitude;
}

// computeSizing's four cases on `long double`, formula for formula, on the
// given parameter set.
namespace sizing {

constexpr float kPi = 3.141593f;
constexpr float kHeatTransfer = 2e-5f;
constexpr float kOneThird = 0.333333343f;

constexpr long double ext(float value) { return value; }

inline float stripRatioTerm(const ParamSet& p) {
    return storeSingle((divide(p.ro, ((power(p.hh, 3.0L) * kHeatTransfer) * p.th) * 2000.0L) * p.ih) * p.ih);
}

inline float stripWidthRatio(float ratioTerm) { return storeSingle(squareRoot(ext(ratioTerm) + 0.25L) - 0.5L); }

inline void compute(ParamSet& p) {
    if (p.lastCode == "dh") {
        p.hh = storeSingle(0.0L);
        p.ss = storeSingle(divide((ext(kPi) * p.dh) * p.dh, 4.0L));
        p.lh = storeSingle(divide((ext(p.rh) * p.ss) * 1000.0L, p.ro));
        p.sp = storeSingle((ext(kPi) * p.dh) * p.lh);
        p.th = storeSingle((divide(p.ih, ext(kHeatTransfer) * p.sp) * p.ih) * p.rh);
    } else if (p.lastCode == "wh") {
        p.ss = storeSingle(ext(p.wh) * p.hh);
        p.lh = storeSingle(divide((ext(p.rh) * p.ss) * 1000.0L, p.ro));
        p.sp = storeSingle(((ext(p.wh) + p.hh) * 2.0L) * p.lh);
        p.th = storeSingle((divide(p.ih, ext(kHeatTransfer) * p.sp) * p.ih) * p.rh);
        p.wr = storeSingle(divide(p.wh, p.hh));
    } else if (p.hh == 0.0f) {
        const long double squared = power(divide(2.0L * p.ih, kPi), 2.0L);
        p.dh = storeSingle(power(divide(squared, (ext(kHeatTransfer) * p.th) * 1000.0L) * p.ro, kOneThird));
        p.ss = storeSingle(divide((ext(kPi) * p.dh) * p.dh, 4.0L));
        p.sp = storeSingle((divide(p.rh, ext(kHeatTransfer) * p.th) * p.ih) * p.ih);
        p.lh = storeSingle(divide(p.sp, ext(p.dh) * kPi));
    } else {
        const float ratioTerm = stripRatioTerm(p);
        p.wr = stripWidthRatio(ratioTerm);
        p.wh = storeSingle(ext(p.hh) * p.wr);
        p.ss = storeSingle(ext(p.wh) * p.hh);
        p.sp = storeSingle((divide(p.rh, ext(p.th) * kHeatTransfer) * p.ih) * p.ih);
        p.lh = storeSingle(divide(p.sp, (ext(p.wh) + p.hh) * 2.0L));
    }
}

}  // namespace sizing
}  // namespace shuntcalc::x87

#endif
