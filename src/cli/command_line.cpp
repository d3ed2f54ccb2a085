#include "cli/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "cli/batch.h"
#include "cli/csv_output.h"
#include "cli/descriptor_streams.h"
#include "cli/json_output.h"
#include "cli/options.h"
#include "cli/outcome.h"
#include "cli/text_output.h"
#include "cli/value_reading.h"
#include "console/ends/charset.h"
#include "console/ends/output_failure.h"

namespace shuntcalc::cli {

namespace {

constexpr int kSuccess = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

int usageError(const std::string& message) {
    std::cerr << "shuntcalc: " << message << "\nTry 'shuntcalc --help'.\n";
    return kUsage;
}

int runSingle(const CommandLine& line) {
    Outcome outcome;
    try {
        outcome = calculateOutcome(withSourcedResistance(line.inputs, line.resistanceSource), line.wire);
    } catch (const CalculationError& error) {
        std::cerr << "shuntcalc: " << error.what() << '\n';
        return kFailed;
    }
    switch (line.format) {
    case OutputFormat::Text: {
        // The same rule as for the screens: a terminal gets no C1 bytes.
        const GlyphUse use = ::isatty(STDOUT_FILENO) == 1 ? GlyphUse::Terminal : GlyphUse::Text;
        std::cout << outcomeText(outcome, localeCharsetName(), use);
        break;
    }
    case OutputFormat::Json: std::cout << outcomeJson(outcome, std::nullopt, JsonLayout::Indented) << '\n'; break;
    case OutputFormat::Csv: {
        const CsvColumns columns{line.wire.has_value(), false};
        std::cout << csvRecord(csvHeader(columns)) << csvRecord(csvCells(outcome, 0, columns));
        break;
    }
    }
    return kSuccess;
}

BatchSettings batchSettings(const CommandLine& line) {
    BatchSettings settings;
    settings.options = line.inputs;
    settings.resistanceSource = line.resistanceSource;
    settings.keep = line.keep;
    settings.wire = line.wire;
    settings.format = line.format == OutputFormat::Json ? BatchFormat::Json : BatchFormat::Csv;
    return settings;
}

// How a run of rows ends: the failed rows counted on standard error, unless
// the output itself failed, when counting them would mislead.
int rowsStatus(const BatchSummary& summary, const DescriptorOutput& outBuffer) {
    if (summary.outputFailed) {
        std::cerr << outputFailureMessage(outBuffer.error()) << '\n';
        return kFailed;
    }
    if (!summary.fatalError.empty()) std::cerr << "shuntcalc: " << summary.fatalError << '\n';
    if (summary.failedRows > 0)
        std::cerr << "shuntcalc: " << summary.failedRows << " of " << summary.rows << " rows failed\n";
    return summary.ok() ? kSuccess : kFailed;
}

int runSweepRows(const CommandLine& line) {
    DescriptorOutput outBuffer(STDOUT_FILENO);
    std::ostream out(&outBuffer);
    return rowsStatus(runSweeps(out, batchSettings(line), line.sweeps), outBuffer);
}

int runBatchFile(const CommandLine& line) {
    BatchSettings settings = batchSettings(line);

    // The file, or standard input, and standard output are read and written
    // through their descriptors: either may be a non-blocking pipe.
    int fd = STDIN_FILENO;
    if (*line.batchFile == "-") {
        settings.sourceName = "standard input";
    } else {
        // The file's name is input too, shown escaped in every message.
        settings.sourceName = escaped(*line.batchFile);
        fd = ::open(line.batchFile->c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return usageError("--batch: cannot open '" + settings.sourceName + "': " + std::strerror(errno));
    }
    DescriptorInput inBuffer(fd);
    DescriptorOutput outBuffer(STDOUT_FILENO);
    std::istream in(&inBuffer);
    std::ostream out(&outBuffer);
    const BatchSummary summary = runBatch(in, out, settings);
    if (fd != STDIN_FILENO) ::close(fd);
    return rowsStatus(summary, outBuffer);
}

}  // namespace

int runCommandLine(int argc, char* argv[]) {
    // Plain buffered streams: nothing else writes to the standard streams here.
    std::ios::sync_with_stdio(false);
    CommandLine line;
    try {
        line = parseCommandLine(argc, argv);
    } catch (const UsageError& error) {
        return usageError(error.what());
    }
    if (line.help) {
        std::cout << usageText();
        return kSuccess;
    }
    if (line.version) {
        std::cout << "shuntcalc " << SHUNTCALC_VERSION << '\n';
        return kSuccess;
    }
    const int status = line.batchFile ? runBatchFile(line) : !line.sweeps.empty() ? runSweepRows(line) : runSingle(line);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "shuntcalc: cannot write the results to standard output\n";
        return kFailed;
    }
    return status;
}

}  // namespace shuntcalc::cli
