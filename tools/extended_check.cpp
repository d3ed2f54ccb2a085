// Checks every operation of Extended against MPFR and, on x86, against the
// x87 hardware, then computeSizing against its x87 formulas:
//
//   extended_check [--count N] [--sizing N] [--seed S]
//
// --count is the number of operand sets per operation (a million by
// default), --sizing the number of random input sets per calculation case
// (the same by default). It prints its counts and every kind of mismatch,
// and exits with 1 when an operation that must be correctly rounded is not,
// when a power is more than one unit off, or when the calculation parts from
// the x87 anywhere but next to a single rounding boundary.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "compute/faulting_arithmetic.h"
#include "compute/log_exp.h"
#include "base/fault.h"
#include "kernel_tables.h"
#include "mpfr_reference.h"
#include "operand_draws.h"
#include "sizing_comparison.h"
#include "support/x87_reference.h"

namespace shuntcalc::check {
namespace {

bool sameBits(Extended a, Extended b) {
    return a.negative() == b.negative() && a.exponent() == b.exponent() && a.significand() == b.significand();
}

void describe(const char* what, Extended value) {
    std::printf("    %s %c0x%016llx * 2^%d\n", what, value.negative() ? '-' : '+',
                static_cast<unsigned long long>(value.significand()), value.exponent() - 63);
}

struct Tally {
    long count = 0;
    long mismatches = 0;
    long x87Mismatches = 0;
    int shown = 0;
};

void printTally(const char* name, const Tally& tally) {
#ifdef SHUNTCALC_HAVE_X87
    std::printf("%-22s %10ld operand sets  %6ld mismatches against MPFR  %6ld against the x87\n", name, tally.count,
                tally.mismatches, tally.x87Mismatches);
#else
    std::printf("%-22s %10ld operand sets  %6ld mismatches against MPFR\n", name, tally.count, tally.mismatches);
#endif
}

using Binary = std::function<Extended(Extended, Extended)>;

Tally checkBinary(const char* name, long count, const std::function<OperandDraws::Pair(long)>& draw,
                  const Binary& ours, const Binary& reference, const std::function<long double(long double, long double)>& x87) {
    Tally tally;
    for (long i = 0; i < count; ++i) {
        const auto [a, b] = draw(i);
        const Extended result = ours(a, b);
        const Extended expected = reference(a, b);
        ++tally.count;
        if (!sameBits(result, expected)) {
            ++tally.mismatches;
            if (tally.shown++ < 5) {
                std::printf("  %s mismatch:\n", name);
                describe("a       ", a);
                describe("b       ", b);
                describe("ours    ", result);
                describe("MPFR    ", expected);
            }
        }
#ifdef SHUNTCALC_HAVE_X87
        if (!sameBits(result, x87::fromLongDouble(x87(x87::toLongDouble(a), x87::toLongDouble(b))))) ++tally.x87Mismatches;
#else
        (void)x87;
#endif
    }
    printTally(name, tally);
    return tally;
}

Tally checkSquareRoot(long count, OperandDraws& draws, MpfrReference& mpfr) {
    return checkBinary(
        "sqrt", count, [&](long i) { return OperandDraws::Pair{draws.radicand(i), Extended{}}; },
        [](Extended a, Extended) { return squareRoot(a); }, [&](Extended a, Extended) { return mpfr.squareRoot(a); },
        [](long double a, long double) { return std::sqrt(a); });
}

Tally checkSingleRounding(long count, OperandDraws& draws, MpfrReference& mpfr) {
    Tally tally;
    for (long i = 0; i < count; ++i) {
        const Extended value = draws.toRound(i);
        const std::uint32_t expected = mpfr.single(value);
        const bool overflow = (expected & 0x7F800000u) == 0x7F800000u;
        // Through storeSingle itself, with its fault.
        std::uint32_t ours = 0;
        bool faulted = false;
        try {
            ours = std::bit_cast<std::uint32_t>(storeSingle(value));
        } catch (const Fault& fault) {
            faulted = fault.number() == kOverflow;
        }
        ++tally.count;
        const bool match = overflow ? faulted : !faulted && ours == expected;
        if (!match) {
            ++tally.mismatches;
            if (tally.shown++ < 5) {
                std::printf("  single rounding mismatch: ours 0x%08x%s, MPFR 0x%08x\n", ours, faulted ? " (fault)" : "",
                            expected);
                describe("value   ", value);
            }
        }
#ifdef SHUNTCALC_HAVE_X87
        bool x87Faulted = false;
        std::uint32_t x87Bits = 0;
        try {
            x87Bits = std::bit_cast<std::uint32_t>(x87::storeSingle(x87::toLongDouble(value)));
        } catch (const Fault&) {
            x87Faulted = true;
        }
        if (x87Faulted != faulted || (!faulted && x87Bits != ours)) ++tally.x87Mismatches;
#endif
    }
    printTally("single rounding", tally);
    return tally;
}

struct PowerFigures {
    long count = 0;
    long notCorrectlyRounded = 0;
    long largestUnits = 0;
    long x87NotCorrectlyRounded = 0;
    long x87LargestUnits = 0;
    long x87LargestInSingleRange = 0;  // bases within the range of singles, as in the calculation
    long differsFromX87 = 0;
};

PowerFigures checkPower(const char* name, int kind, long count, OperandDraws& draws, MpfrReference& mpfr) {
    const float exponents[] = {2.0f, 3.0f, 0.333333343f};
    const Extended exponent = exponents[kind];
    PowerFigures figures;
    int shown = 0;
    for (long i = 0; i < count; ++i) {
        const Extended base = draws.powerBase(i, kind);
        const Extended result = power(base, exponent);
        const Extended expected = mpfr.power(base, exponent);
        ++figures.count;
        const long units = std::labs(mpfr.unitsFrom(result, expected));
        if (units != 0) {
            ++figures.notCorrectlyRounded;
            if (units > figures.largestUnits) figures.largestUnits = units;
            if (units > 1 && shown++ < 5) {
                std::printf("  %s more than one unit off:\n", name);
                describe("base    ", base);
                describe("ours    ", result);
                describe("MPFR    ", expected);
            }
        }
#ifdef SHUNTCALC_HAVE_X87
        const Extended old = x87::fromLongDouble(x87::power(x87::toLongDouble(base), x87::toLongDouble(exponent)));
        const long oldUnits = std::labs(mpfr.unitsFrom(old, expected));
        if (oldUnits != 0) ++figures.x87NotCorrectlyRounded;
        if (oldUnits > figures.x87LargestUnits) figures.x87LargestUnits = oldUnits;
        if (std::abs(base.exponent()) <= 150 && oldUnits > figures.x87LargestInSingleRange) {
            figures.x87LargestInSingleRange = oldUnits;
        }
        if (!sameBits(old, result)) ++figures.differsFromX87;
#endif
    }
    std::printf("%-22s %10ld operand sets  %6ld not correctly rounded (largest %ld unit)\n", name, figures.count,
                figures.notCorrectlyRounded, figures.largestUnits);
#ifdef SHUNTCALC_HAVE_X87
    std::printf("%-22s the x87 power of before: %ld not correctly rounded (largest %ld units, %ld for bases in the "
                "single range), %ld differ from ours\n",
                "", figures.x87NotCorrectlyRounded, figures.x87LargestUnits, figures.x87LargestInSingleRange,
                figures.differsFromX87);
#endif
    return figures;
}

// The largest errors of the two power kernels against MPFR, in units of
// 2^-128, against the bounds the power's rounding decision relies on.
bool checkKernels(long count, OperandDraws& draws, MpfrReference& mpfr) {
    double log2Worst = 0, exp2Worst = 0;
    for (long i = 0; i < count; ++i) {
        std::uint64_t significand = draws.significand();
        if (i % 4 == 1) significand = (std::uint64_t{1} << 63) + (draws.bits() >> draws.between(1, 63));  // near 1
        if (i % 4 == 2) significand = ~(draws.bits() >> draws.between(1, 63));                             // near 2
        log2Worst = std::fmax(log2Worst, std::fabs(mpfr.log2FractionError(significand, detail::log2Fraction(significand))));
        detail::UInt128 fraction{draws.bits(), draws.bits()};
        if (i % 4 == 1) fraction = detail::UInt128{0, draws.bits()} >> draws.between(0, 63);
        if (i % 4 == 2) fraction = detail::UInt128{~std::uint64_t{0}, ~(draws.bits() >> draws.between(0, 63))};
        const detail::Exp2Fraction power = detail::exp2Fraction(fraction);
        if (!power.reachedTwo) exp2Worst = std::fmax(exp2Worst, std::fabs(mpfr.exp2FractionError(fraction, power.excess)));
    }
    std::printf("%-22s %10ld operand sets  largest error log2 %.1f, exp2 %.1f units of 2^-128 (bounds %llu, %llu)\n",
                "power kernels", count, log2Worst, exp2Worst, static_cast<unsigned long long>(detail::kLog2Error),
                static_cast<unsigned long long>(detail::kExp2Error));
    return log2Worst <= static_cast<double>(detail::kLog2Error) && exp2Worst <= static_cast<double>(detail::kExp2Error);
}

// The kernels' tables as compiled in against their definitions.
long checkKernelTables() {
    const KernelTables exact = exactKernelTables();
    long differing = 0;
    const std::pair<const detail::KernelTable*, const detail::KernelTable*> pairs[] = {
        {&detail::kLog2Coarse, &exact.log2Coarse},
        {&detail::kLog2Fine, &exact.log2Fine},
        {&detail::kExp2Coarse, &exact.exp2Coarse},
        {&detail::kExp2Fine, &exact.exp2Fine},
    };
    for (const auto& [compiled, reference] : pairs) {
        for (std::size_t i = 0; i < compiled->size(); ++i) differing += (*compiled)[i] != (*reference)[i] ? 1 : 0;
    }
    std::printf("%-22s %10d entries        %6ld differ from MPFR\n", "power kernel tables", 4 * detail::kTableSize,
                differing);
    return differing;
}

// The portable 64 x 64 multiply against the native one (or, without one,
// against a product assembled from 16-bit pieces).
long checkWideMultiply(long count, OperandDraws& draws) {
    long mismatches = 0;
    for (long i = 0; i < count; ++i) {
        const std::uint64_t a = draws.bits() >> (i % 3 == 0 ? draws.between(0, 63) : 0);
        const std::uint64_t b = i % 5 == 0 ? ~std::uint64_t{0} : draws.bits();
        if (detail::multiplyPortable(a, b) != detail::multiplyWide(a, b)) ++mismatches;
    }
    std::printf("%-22s %10ld operand sets  %6ld mismatches against the native multiply\n", "64x64 multiply", count,
                mismatches);
    return mismatches;
}

// The portable 128-by-64 division against the processor's (or, without
// one, against the product it must give back).
long checkWideDivide(long count, OperandDraws& draws) {
    long mismatches = 0;
    for (long i = 0; i < count; ++i) {
        const std::uint64_t divisor = (draws.bits() >> (i % 3 == 0 ? draws.between(0, 63) : 0)) | 1;
        const std::uint64_t high = i % 7 == 0 ? divisor - 1 : draws.bits() % divisor;
        const std::uint64_t low = i % 5 == 0 ? ~std::uint64_t{0} : draws.bits();
        const detail::WideQuotient q = detail::dividePortable(high, low, divisor);
        const bool good = q == detail::divideWide(high, low, divisor) && q.remainder < divisor &&
                          detail::multiplyWide(q.quotient, divisor) + detail::UInt128{0, q.remainder} ==
                              detail::UInt128{high, low};
        if (!good) ++mismatches;
    }
    std::printf("%-22s %10ld operand sets  %6ld mismatches against the processor's division\n", "128/64 divide", count,
                mismatches);
    return mismatches;
}

bool checkSizing(long count, OperandDraws& draws) {
#ifdef SHUNTCALC_HAVE_X87
    bool good = true;
    for (char caseLetter : {'A', 'B', 'C', 'D'}) {
        const SizingFigures f = compareSizing(caseLetter, count, draws);
        std::printf("computeSizing case %c   %10ld input sets    %6ld differ from the x87 (%ld stored singles), "
                    "largest distance from a single boundary %.2f extended units",
                    caseLetter, f.samples, f.differing, f.differingStores, f.largestDistance);
        if (f.notAdjacent != 0 || f.farFromBoundary != 0) {
            std::printf(", %ld not neighbours, %ld far from a boundary", f.notAdjacent, f.farFromBoundary);
            good = false;
        }
        std::printf("\n");
    }
    return good;
#else
    (void)count;
    (void)draws;
    std::printf("computeSizing          no x87 on this machine: no comparison\n");
    return true;
#endif
}

long argument(int argc, char** argv, const char* name, long fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return std::strtol(argv[i + 1], nullptr, 10);
    }
    return fallback;
}

}  // namespace
}  // namespace shuntcalc::check

int main(int argc, char** argv) {
    using namespace shuntcalc;
    using namespace shuntcalc::check;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: extended_check [--count N] [--sizing N] [--seed S]\n");
            return 0;
        }
    }
    const long count = argument(argc, argv, "--count", 1000000);
    const long sizingCount = argument(argc, argv, "--sizing", count);
    const auto seed = static_cast<std::uint64_t>(argument(argc, argv, "--seed", 1));
    OperandDraws draws(seed);
    MpfrReference mpfr;
    bool good = true;

    auto sumDraw = [&](long i) { return draws.sum(i); };
    good &= checkBinary("add", count, sumDraw, [](Extended a, Extended b) { return a + b; },
                        [&](Extended a, Extended b) { return mpfr.add(a, b); },
                        [](long double a, long double b) { return a + b; }).mismatches == 0;
    good &= checkBinary("sub", count, sumDraw, [](Extended a, Extended b) { return a - b; },
                        [&](Extended a, Extended b) { return mpfr.subtract(a, b); },
                        [](long double a, long double b) { return a - b; }).mismatches == 0;
    good &= checkBinary("mul", count, [&](long i) { return draws.product(i); },
                        [](Extended a, Extended b) { return a * b; },
                        [&](Extended a, Extended b) { return mpfr.multiply(a, b); },
                        [](long double a, long double b) { return a * b; }).mismatches == 0;
    good &= checkBinary("div", count, [&](long i) { return draws.quotient(i); },
                        [](Extended a, Extended b) { return divide(a, b); },
                        [&](Extended a, Extended b) { return mpfr.divide(a, b); },
                        [](long double a, long double b) { return a / b; }).mismatches == 0;
    good &= checkSquareRoot(count, draws, mpfr).mismatches == 0;
    good &= checkSingleRounding(count, draws, mpfr).mismatches == 0;
    const char* powerNames[] = {"pow x^2", "pow x^3", "pow x^(single 1/3)"};
    for (int kind = 0; kind < 3; ++kind) good &= checkPower(powerNames[kind], kind, count, draws, mpfr).largestUnits <= 1;
    good &= checkKernelTables() == 0;
    good &= checkKernels(count / 10, draws, mpfr);
    good &= checkWideMultiply(count, draws) == 0;
    good &= checkWideDivide(count, draws) == 0;
    good &= checkSizing(sizingCount, draws);

    std::printf(good ? "PASS\n" : "FAIL\n");
    return good ? 0 : 1;
}
