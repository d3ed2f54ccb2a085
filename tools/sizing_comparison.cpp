#include "sizing_comparison.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/fault.h"
#include "compute/sizing.h"
#include "support/reference_inputs.h"
#include "support/x87_reference.h"

namespace shuntcalc::check {

#ifdef SHUNTCALC_HAVE_X87
namespace {

using Field = float ParamSet::*;

std::vector<Field> storeOrder(char caseLetter) {
    switch (caseLetter) {
    case 'A': return {&ParamSet::hh, &ParamSet::ss, &ParamSet::lh, &ParamSet::sp, &ParamSet::th};
    case 'B': return {&ParamSet::ss, &ParamSet::lh, &ParamSet::sp, &ParamSet::th, &ParamSet::wr};
    case 'C': return {&ParamSet::dh, &ParamSet::ss, &ParamSet::sp, &ParamSet::lh};
    default: return {&ParamSet::wr, &ParamSet::wh, &ParamSet::ss, &ParamSet::sp, &ParamSet::lh};
    }
}

// A single of either sign with a random significand and a binary exponent
// from low to high.
float randomSingle(OperandDraws& draws, int low, int high, bool mayBeNegative) {
    const auto exponent = static_cast<std::uint32_t>(draws.between(low, high) + 127);
    const std::uint32_t sign = mayBeNegative && draws.between(0, 9) == 0 ? 0x80000000u : 0u;
    return std::bit_cast<float>(sign | (exponent << 23) | (static_cast<std::uint32_t>(draws.bits()) & 0x7FFFFF));
}

// The reference inputs with the thickness and last code that choose the case.
ParamSet referenceInputs(char caseLetter) {
    const bool round = caseLetter == 'C' || caseLetter == 'A';
    return testing::referenceInputs(caseLetter == 'A' ? "dh" : caseLetter == 'B' ? "wh" : "th", round ? 0.0f : 1.0f);
}

// Mostly the sizes of real shunts; every fourth set from far wider ranges,
// now and then negative, to reach the faults and the edges of the range.
ParamSet randomInputs(char caseLetter, long index, OperandDraws& draws) {
    ParamSet p = referenceInputs(caseLetter);
    const bool wide = index % 4 == 3;
    auto pick = [&](int low, int high) {
        return wide ? randomSingle(draws, -60, 60, true) : randomSingle(draws, low, high, false);
    };
    p.rh = pick(-17, 3);   // 10 microohm to 10 ohm
    p.ih = pick(-7, 14);   // 10 mA to 10 kA
    p.th = pick(0, 8);     // 1 to 300 degrees
    p.ro = pick(-7, 1);    // the resistivities of the material table and around
    p.dh = pick(-7, 4);
    p.wh = pick(-4, 7);
    p.tc = pick(-4, 0);
    if (caseLetter != 'A' && caseLetter != 'C') p.hh = pick(-7, 4);
    return p;
}

struct Run {
    ParamSet result;
    int fault = 0;
    float ratioTerm = 0;  // case D only
    bool ratioTermStored = false;
};

Run runNew(char caseLetter, const ParamSet& inputs) {
    Run run;
    if (caseLetter == 'D') {
        try {
            run.ratioTerm = detail::stripRatioTerm(inputs);
            run.ratioTermStored = true;
        } catch (const Fault&) {
        }
    }
    const SizingResult sized = sizeShunt(inputs, sizingCaseFor(inputs));
    if (sized.fault) run.fault = sized.fault->number();
    run.result = sized.params;
    return run;
}

// How far value lies from the boundary between the singles a and b, in
// units of its own last extended place; negative when they are no
// neighbours.
double boundaryDistance(long double value, float a, float b, bool overflowed) {
    const long double boundary = overflowed ? std::copysign(0x1.ffffffp127L, value)
                                            : (static_cast<long double>(a) + static_cast<long double>(b)) / 2;
    if (!overflowed && std::nextafter(a, b) != b) return -1;
    const long double unit = std::ldexp(1.0L, std::ilogb(value) - 63);
    return static_cast<double>(std::fabs(value - boundary) / unit);
}

}  // namespace

SizingFigures compareSizing(char caseLetter, long count, OperandDraws& draws) {
    SizingFigures figures;
    const std::vector<Field> order = storeOrder(caseLetter);
    std::vector<long double> trace;
    for (long index = -1; index < count; ++index) {
        const ParamSet inputs = index < 0 ? referenceInputs(caseLetter) : randomInputs(caseLetter, index, draws);
        const Run fresh = runNew(caseLetter, inputs);

        ParamSet old = inputs;
        int oldFault = 0;
        trace.clear();
        x87::storeTrace = &trace;
        try {
            x87::sizing::compute(old);
        } catch (const Fault& fault) {
            oldFault = fault.number();
        }
        x87::storeTrace = nullptr;
        ++figures.samples;

        // The stores in their order, the strip's ratio term first.
        std::vector<float> freshStores, oldStores;
        if (caseLetter == 'D') {
            freshStores.push_back(fresh.ratioTermStored ? fresh.ratioTerm : NAN);
            // Stored unless its own store overflowed.
            const bool stored = !trace.empty() && std::fabs(trace[0]) < 0x1.ffffffp127L;
            oldStores.push_back(stored ? static_cast<float>(trace[0]) : NAN);
        }
        for (Field field : order) {
            freshStores.push_back(fresh.result.*field);
            oldStores.push_back(old.*field);
        }
        bool differs = fresh.fault != oldFault;
        long firstDifference = -1;
        for (std::size_t i = 0; i < freshStores.size(); ++i) {
            if (std::bit_cast<std::uint32_t>(freshStores[i]) == std::bit_cast<std::uint32_t>(oldStores[i])) continue;
            differs = true;
            ++figures.differingStores;
            if (firstDifference < 0) firstDifference = static_cast<long>(i);
        }
        if (!differs) continue;
        ++figures.differing;
        if (index < 0) {
            ++figures.farFromBoundary;  // a reference calculation must never differ
            continue;
        }
        // Everything before the first difference was equal, so that store
        // had the same inputs on both sides; it parted at a rounding.
        if (firstDifference < 0) firstDifference = static_cast<long>(trace.size()) - 1;
        if (firstDifference < 0 || firstDifference >= static_cast<long>(trace.size())) {
            ++figures.farFromBoundary;
            continue;
        }
        const long double value = trace[static_cast<std::size_t>(firstDifference)];
        const bool oneOverflowed = std::fabs(value) >= 0x1.fffffep127L;
        const double distance = boundaryDistance(value, freshStores[static_cast<std::size_t>(firstDifference)],
                                                 oldStores[static_cast<std::size_t>(firstDifference)], oneOverflowed);
        if (distance < 0) {
            if (figures.notAdjacent < 3) {
                std::printf("  first difference at store %ld: %a vs x87 %a (from %La), fault %d vs %d; hh %a ro %a th %a ih %a\n",
                            firstDifference, freshStores[static_cast<std::size_t>(firstDifference)],
                            oldStores[static_cast<std::size_t>(firstDifference)], value, fresh.fault, oldFault,
                            inputs.hh, inputs.ro, inputs.th, inputs.ih);
            }
            ++figures.notAdjacent;
            continue;
        }
        if (distance > figures.largestDistance) figures.largestDistance = distance;
        if (distance > kBoundaryUnits) ++figures.farFromBoundary;
    }
    return figures;
}

#else

SizingFigures compareSizing(char, long, OperandDraws&) { return {}; }

#endif

}  // namespace shuntcalc::check
