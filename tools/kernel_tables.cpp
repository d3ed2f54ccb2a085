/*
 * Computes four tables of base-2 logarithms and exponentials with MPFR at 512 bits, then rounds
 * each entry to a 128-bit fraction held as two 64-bit halves. The logarithm tables take their
 * arguments from multiplier functions, the exponential ones from the index itself.
 */
#include "kernel_tables.h"

#include <mpfr.h>

namespace shuntcalc::check {
namespace {

// A value from 0 to 1 as the nearest multiple of 2^-128.
detail::UInt128 nearestFraction(mpfr_t value) {
    mpfr_t scaled, part;
    mpfr_inits2(512, scaled, part, static_cast<mpfr_ptr>(nullptr));
    mpfr_mul_2ui(scaled, value, 128, MPFR_RNDN);
    mpfr_rint(scaled, scaled, MPFR_RNDN);
    // The rounded integer is far shorter than 512 bits, so the split is exact: the floor of its
    // quotient by 2^64 is the high half, the remainder the low one. One half gives high 2^63 and
    // low 0.
    mpfr_div_2ui(part, scaled, 64, MPFR_RNDN);
    mpfr_floor(part, part);
    const std::uint64_t high = mpfr_get_uj(part, MPFR_RNDN);
    mpfr_mul_2ui(part, part, 64, MPFR_RNDN);
    mpfr_sub(part, scaled, part, MPFR_RNDN);
    const std::uint64_t low = mpfr_get_uj(part, MPFR_RNDN);
    mpfr_clears(scaled, part, static_cast<mpfr_ptr>(nullptr));
    return {high, low};
}

// log2(2^shift / multiplier)
detail::UInt128 log2Entry(unsigned shift, std::uint64_t multiplier) {
    mpfr_t value;
    mpfr_init2(value, 512);
    mpfr_set_ui_2exp(value, 1, shift, MPFR_RNDN);
    mpfr_div_ui(value, value, multiplier, MPFR_RNDN);
    mpfr_log2(value, value, MPFR_RNDN);
    const detail::UInt128 entry = nearestFraction(value);
    mpfr_clear(value);
    return entry;
}

// 2^(index / 2^shift) - 1
detail::UInt128 exp2Entry(unsigned shift, int index) {
    mpfr_t value;
    mpfr_init2(value, 512);
    mpfr_set_ui_2exp(value, static_cast<unsigned long>(index), -static_cast<long>(shift), MPFR_RNDN);
    mpfr_exp2(value, value, MPFR_RNDN);
    // For small indices this cancels leading bits, which the 512-bit precision can spare. Index 0
    // gives exactly 0.
    mpfr_sub_ui(value, value, 1, MPFR_RNDN);
    const detail::UInt128 entry = nearestFraction(value);
    mpfr_clear(value);
    return entry;
}

}  // namespace

KernelTables exactKernelTables() {
    KernelTables tables;
    for (int k = 0; k < detail::kTableSize; ++k) {
        const auto index = static_cast<std::size_t>(k);
        tables.log2Coarse[index] = log2Entry(10, detail::coarseMultiplier(k));
        tables.log2Fine[index] = log2Entry(17, detail::fineMultiplier(k));
        tables.exp2Coarse[index] = exp2Entry(8, k);
        tables.exp2Fine[index] = exp2Entry(16, k);
    }
    return tables;
}

}  // namespace shuntcalc::check
