// The calculation and the display rounding run once per screen; these timings
// only show that both are far below anything a user could notice. On x86 the
// same four cases also run on the x87 formulas the program had before its own
// extended arithmetic, for the ratio between the two.

#include <benchmark/benchmark.h>

#include <iterator>

#include "compute/round3.h"
#include "compute/sizing.h"
#include "base/params.h"
#include "support/reference_inputs.h"
#include "support/x87_reference.h"

namespace {

using shuntcalc::ParamSet;

using shuntcalc::testing::referenceInputs;

// The sizing reads its inputs and returns its result, so every iteration
// repeats the same calculation.
void runSizing(benchmark::State& state, const ParamSet& inputs) {
    const shuntcalc::SizingCase sizingCase = shuntcalc::sizingCaseFor(inputs);
    for (auto _ : state) {
        shuntcalc::SizingResult result = shuntcalc::sizeShunt(inputs, sizingCase);
        benchmark::DoNotOptimize(result.params.lh);
    }
}

void BM_SizingDiameterGiven(benchmark::State& state) { runSizing(state, referenceInputs("dh", 0.0f)); }
void BM_SizingWidthGiven(benchmark::State& state) { runSizing(state, referenceInputs("wh", 1.0f)); }
void BM_SizingRoundWire(benchmark::State& state) { runSizing(state, referenceInputs("th", 0.0f)); }
void BM_SizingStrip(benchmark::State& state) { runSizing(state, referenceInputs("th", 1.0f)); }

#ifdef SHUNTCALC_HAVE_X87
void runX87Sizing(benchmark::State& state, const ParamSet& inputs) {
    ParamSet p = inputs;
    for (auto _ : state) {
        shuntcalc::x87::sizing::compute(p);
        benchmark::DoNotOptimize(p.lh);
    }
}

void BM_X87SizingDiameterGiven(benchmark::State& state) { runX87Sizing(state, referenceInputs("dh", 0.0f)); }
void BM_X87SizingWidthGiven(benchmark::State& state) { runX87Sizing(state, referenceInputs("wh", 1.0f)); }
void BM_X87SizingRoundWire(benchmark::State& state) { runX87Sizing(state, referenceInputs("th", 0.0f)); }
void BM_X87SizingStrip(benchmark::State& state) { runX87Sizing(state, referenceInputs("th", 1.0f)); }
#endif

void BM_Round3(benchmark::State& state) {
    // from a value already in range to one that needs 38 scaling steps
    const float values[] = {123.456f, 0.891797125f, 12571.4287f, 3.4e38f, 1e-35f};
    for (auto _ : state) {
        for (float value : values) benchmark::DoNotOptimize(shuntcalc::round3(value));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(std::size(values)));
}

}  // namespace

BENCHMARK(BM_SizingDiameterGiven);
BENCHMARK(BM_SizingWidthGiven);
BENCHMARK(BM_SizingRoundWire);
BENCHMARK(BM_SizingStrip);
#ifdef SHUNTCALC_HAVE_X87
BENCHMARK(BM_X87SizingDiameterGiven);
BENCHMARK(BM_X87SizingWidthGiven);
BENCHMARK(BM_X87SizingRoundWire);
BENCHMARK(BM_X87SizingStrip);
#endif
BENCHMARK(BM_Round3);
