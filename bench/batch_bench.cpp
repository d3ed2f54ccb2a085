// A batch of 100,000 rows through the whole pipeline (CSV reader, number
// reader, computeSizing, the screen's rounding, CSV or JSON writer), from
// memory to a sink, so the figure is the program's own work without disk.
// bench/batch_memory.sh runs the real binary on files for time and memory.

#include <benchmark/benchmark.h>

#include <sstream>
#include <streambuf>
#include <string>

#include "cli/batch.h"

namespace {

constexpr int kRows = 100000;

// Currents of a meter's ranges, every material, round wire and strips.
std::string batchFile() {
    static const char* const materials[] = {"cu", "al", "st", "ni", "pr"};
    static const char* const thicknesses[] = {"0", "0.1", "0.5", "1"};
    std::string csv = "ih,material,hh\n";
    for (int i = 0; i < kRows; ++i) {
        csv += std::to_string(1 + i % 997) + "." + std::to_string(i % 10) + ",";
        csv += materials[i % 5];
        csv += ",";
        csv += thicknesses[(i / 5) % 4];
        csv += "\n";
    }
    return csv;
}

class Sink : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int_type overflow(int_type c) override { return c; }
};

void runBatchOf100k(benchmark::State& state, shuntcalc::cli::BatchFormat format) {
    const std::string csv = batchFile();
    shuntcalc::cli::BatchSettings settings;
    settings.options[shuntcalc::cli::Input::Resistance] = 0.001f;
    settings.options[shuntcalc::cli::Input::Overheating] = 50.0f;
    settings.format = format;
    settings.sourceName = "bench";
    Sink sink;
    std::ostream out(&sink);
    for (auto _ : state) {
        std::istringstream in(csv);
        auto summary = shuntcalc::cli::runBatch(in, out, settings);
        if (summary.failedRows != 0) state.SkipWithError("a row failed");
        benchmark::DoNotOptimize(summary.rows);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Batch100kCsv(benchmark::State& state) { runBatchOf100k(state, shuntcalc::cli::BatchFormat::Csv); }
void BM_Batch100kJson(benchmark::State& state) { runBatchOf100k(state, shuntcalc::cli::BatchFormat::Json); }

}  // namespace

BENCHMARK(BM_Batch100kCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Batch100kJson)->Unit(benchmark::kMillisecond);
