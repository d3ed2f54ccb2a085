#pragma once
// The power's kernel tables from their definitions (compute/log_exp.h),
// each entry rounded to the nearest 128-bit fraction by MPFR: what
// tools/power_tables writes into the source and tools/extended_check
// compares the compiled tables with.

#include "compute/log_exp.h"

namespace shuntcalc::check {

struct KernelTables {
    detail::KernelTable log2Coarse, log2Fine, exp2Coarse, exp2Fine;
};

KernelTables exactKernelTables();

}  // namespace shuntcalc::check
