/*
 * Recomputes extended-format arithmetic with MPFR to give reference results. Operands are loaded
 * exactly into 64-bit variables, one MPFR call rounds into a shared result variable, and its
 * ternary value goes with it into the conversion back to Extended. The 512-bit variables serve as
 * scratch for scaling, for rounding to single and for measuring errors. Since calls overwrite
 * these members, one object cannot serve two threads at once.
 */
#include "mpfr_reference.h"

#include <bit>
#include <stdexcept>

namespace shuntcalc::check {
namespace {

// MPFR writes a value as 0.1xxx * 2^E; the extended format's smallest normal
// 2^-16382 has E = -16381, its smallest subnormal 2^-16445 E = -16444, and
// its largest value E = 16384.
constexpr mpfr_exp_t kMinExponent = -16444;
constexpr mpfr_exp_t kMaxExponent = 16384;
constexpr mpfr_exp_t kMinNormal = -16381;

// Sets target to high * 2^-64 + low * 2^-128. The target needs at least 128 bits of precision for
// the sum to be exact.
void loadWide(mpfr_t target, detail::UInt128 value) {
    mpfr_set_uj_2exp(target, value.high, -64, MPFR_RNDN);
    mpfr_t low;
    mpfr_init2(low, 64);
    mpfr_set_uj_2exp(low, value.low, -128, MPFR_RNDN);
    mpfr_add(target, target, low, MPFR_RNDN);
    mpfr_clear(low);
}

}  // namespace

MpfrReference::MpfrReference() {
    // The exponent range is MPFR's own state, not a property of the variables below, so it also
    // governs other MPFR work in the same thread and outlasts this object.
    mpfr_set_emin(kMinExponent);
    mpfr_set_emax(kMaxExponent);
    mpfr_inits2(64, a_, b_, r_, static_cast<mpfr_ptr>(nullptr));
    mpfr_inits2(512, wide_, wide2_, static_cast<mpfr_ptr>(nullptr));
}

MpfrReference::~MpfrReference() { mpfr_clears(a_, b_, r_, wide_, wide2_, static_cast<mpfr_ptr>(nullptr)); }

void MpfrReference::load(mpfr_t target, Extended value) {
    if (value.isZero()) {
        mpfr_set_zero(target, value.negative() ? -1 : 1);
        return;
    }
    // The significand is an integer with 63 bits below its leading one, hence the 63 taken from
    // the exponent. It fits the 64-bit targets without rounding.
    mpfr_set_uj_2exp(target, value.significand(), value.exponent() - 63, MPFR_RNDN);
    if (value.negative()) mpfr_neg(target, target, MPFR_RNDN);
}

Extended MpfrReference::result(int inexact) {
    // The operation rounded to 64 bits, but a subnormal has fewer. The ternary value tells which
    // way that rounding went, so that rounding again gives the same result as rounding once. It
    // must come straight from the operation that set r_.
    mpfr_subnormalize(r_, inexact, MPFR_RNDN);
    if (mpfr_zero_p(r_)) return Extended::fromParts(mpfr_signbit(r_) != 0, 0, 0);
    if (!mpfr_number_p(r_) || mpfr_get_exp(r_) < kMinNormal) {
        throw std::runtime_error("the reference result is outside the normal extended range");
    }
    const mpfr_exp_t exponent = mpfr_get_exp(r_);
    // Scales the magnitude to an integer from 2^63 up to 2^64. For 1.0 MPFR's exponent is 1, so
    // the significand becomes 2^63 and the exponent passed on is 0.
    mpfr_mul_2si(wide_, r_, 64 - exponent, MPFR_RNDN);
    mpfr_abs(wide_, wide_, MPFR_RNDN);
    const std::uint64_t significand = mpfr_get_uj(wide_, MPFR_RNDN);
    return Extended::fromParts(mpfr_signbit(r_) != 0, static_cast<int>(exponent - 1), significand);
}

Extended MpfrReference::binary(BinaryOperation operation, Extended a, Extended b) {
    load(a_, a);
    load(b_, b);
    return result(operation(r_, a_, b_, MPFR_RNDN));
}

Extended MpfrReference::add(Extended a, Extended b) { return binary(mpfr_add, a, b); }
Extended MpfrReference::subtract(Extended a, Extended b) { return binary(mpfr_sub, a, b); }
Extended MpfrReference::multiply(Extended a, Extended b) { return binary(mpfr_mul, a, b); }
Extended MpfrReference::divide(Extended a, Extended b) { return binary(mpfr_div, a, b); }

Extended MpfrReference::squareRoot(Extended a) {
    load(a_, a);
    return result(mpfr_sqrt(r_, a_, MPFR_RNDN));
}

Extended MpfrReference::power(Extended base, Extended exponent) { return binary(mpfr_pow, base, exponent); }

std::uint32_t MpfrReference::single(Extended value) {
    const std::uint32_t sign = value.negative() ? 0x80000000u : 0u;
    if (value.isZero()) return sign;
    // The single grid around the value: 24 bits below its leading one, but
    // never finer than the subnormal unit 2^-149. Rounded to an integer
    // number of grid units, ties to even, that is the single.
    load(a_, value);
    mpfr_set(wide_, a_, MPFR_RNDN);
    const mpfr_exp_t exponent = mpfr_get_exp(wide_);
    const mpfr_exp_t unit = exponent - 24 > -149 ? exponent - 24 : -149;
    mpfr_mul_2si(wide_, wide_, -unit, MPFR_RNDN);
    mpfr_rint(wide_, wide_, MPFR_RNDN);
    mpfr_mul_2si(wide_, wide_, unit, MPFR_RNDN);
    mpfr_abs(wide2_, wide_, MPFR_RNDN);
    // Tested after rounding, since a value below 2^128 can round up to it. For 2^-150 the unit is
    // 2^-149, the scaled value 0.5 ties to even 0, and the signed zero below is returned.
    if (mpfr_cmp_ui_2exp(wide2_, 1, 128) >= 0) return sign | 0x7F800000u;
    if (mpfr_zero_p(wide_)) return sign;
    const float single = mpfr_get_flt(wide_, MPFR_RNDN);
    return std::bit_cast<std::uint32_t>(single);
}

long MpfrReference::unitsFrom(Extended value, Extended exact) {
    load(a_, value);
    load(b_, exact);
    mpfr_sub(wide_, a_, b_, MPFR_RNDN);  // exact at 512 bits
    if (mpfr_zero_p(wide_)) return 0;
    // One unit is 2^(E - 64) for MPFR's exponent E, so 1 + 2^-63 against 1 gives 1. A zero has no
    // exponent, so the value's own is used then.
    const mpfr_exp_t exponent = exact.isZero() ? mpfr_get_exp(a_) : mpfr_get_exp(b_);
    mpfr_mul_2si(wide_, wide_, 64 - exponent, MPFR_RNDN);
    return mpfr_get_si(wide_, MPFR_RNDN);
}

// A significand with its top bit set stands for a value from 1 up to 2, whose logarithm is a
// fraction. The result is positive when the approximation is too large.
double MpfrReference::log2FractionError(std::uint64_t significand, detail::UInt128 approximation) {
    mpfr_set_uj_2exp(wide_, significand, -63, MPFR_RNDN);
    mpfr_log2(wide_, wide_, MPFR_RNDN);
    mpfr_mul_2ui(wide_, wide_, 128, MPFR_RNDN);
    loadWide(wide2_, approximation);
    mpfr_mul_2ui(wide2_, wide2_, 128, MPFR_RNDN);
    mpfr_sub(wide2_, wide2_, wide_, MPFR_RNDN);
    return mpfr_get_d(wide2_, MPFR_RNDN);
}

double MpfrReference::exp2FractionError(detail::UInt128 fraction, detail::UInt128 approximation) {
    loadWide(wide_, fraction);
    mpfr_exp2(wide_, wide_, MPFR_RNDN);
    mpfr_sub_ui(wide_, wide_, 1, MPFR_RNDN);
    mpfr_mul_2ui(wide_, wide_, 128, MPFR_RNDN);
    loadWide(wide2_, approximation);
    mpfr_mul_2ui(wide2_, wide2_, 128, MPFR_RNDN);
    mpfr_sub(wide2_, wide2_, wide_, MPFR_RNDN);
    return mpfr_get_d(wide2_, MPFR_RNDN);
}

}  // namespace shuntcalc::check
