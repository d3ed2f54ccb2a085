#include "cli/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <iostream>
#include <new>
#include <string>
#include <string_view>

#include "base/program_end.h"
#include "cli/batch.h"
#include "cli/calculating/outcome.h"
#include "cli/options.h"
#include "cli/reading/text_helpers.h"
#include "cli/sweep_run.h"
#include "cli/writing/csv_output.h"
#include "cli/writing/descriptor_streams.h"
#include "cli/writing/json_output.h"
#include "cli/writing/list_output.h"
#include "cli/writing/text_output.h"
#include "console/ends/bounded_write.h"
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

// Every write of the command line goes out through here or through the
// batch's descriptor stream, so that a failed one is told with its reason in
// the words the interactive program uses, and ends with status 1.
int writeOutput(std::string_view text, int status) {
    if (const int error = writeAll(STDOUT_FILENO, text.data(), text.size()); error != 0) {
        std::cerr << outputFailureMessage(error) << '\n';
        return kFailed;
    }
    return status;
}

// Whether standard output is a terminal: it then gets no C1 bytes in the
// results' glyphs, and no control or invisible format character from the
// input. The one place that asks.
bool outputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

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
        // The text is written in the locale's charset, which has to keep
        // ASCII as ASCII for the digits and the Latin letters to come out:
        // the same charsets the interactive program refuses are refused
        // here, with its words and its status. JSON and CSV are UTF-8
        // whatever the locale.
        const std::string charset = localeCharsetName();
        if (!isUsableCharset(charset)) {
            std::cerr << unusableCharsetMessage(charset) << '\n';
            return kFailed;
        }
        // The same rule as for the screens: a terminal gets no C1 bytes.
        const GlyphUse use = outputIsTerminal() ? GlyphUse::Terminal : GlyphUse::Text;
        return writeOutput(outcomeText(outcome, charset, use), kSuccess);
    }
    case OutputFormat::Json: return writeOutput(outcomeJson(outcome, std::nullopt, JsonLayout::Indented) + '\n', kSuccess);
    case OutputFormat::Csv: {
        const CsvColumns columns{line.wire.has_value(), false};
        return writeOutput(csvRecord(csvHeader(columns)) + csvRecord(csvCells(outcome, 0, columns)), kSuccess);
    }
    }
    return kSuccess;
}

int runList(const CommandLine& line) {
    const ListFormat format = line.format == OutputFormat::Json  ? ListFormat::Json
                              : line.format == OutputFormat::Csv ? ListFormat::Csv
                                                                 : ListFormat::Text;
    switch (*line.list) {
    case ListRequest::Materials: return writeOutput(materialList(format), kSuccess);
    case ListRequest::Wires: return writeOutput(wireList(line.listSeries, format), kSuccess);
    case ListRequest::Columns: break;
    }
    return writeOutput(columnList(format), kSuccess);
}

BatchSettings batchSettings(const CommandLine& line) {
    BatchSettings settings;
    settings.options = line.inputs;
    settings.resistanceSource = line.resistanceSource;
    settings.keep = line.keep;
    settings.wire = line.wire;
    settings.format = line.format == OutputFormat::Json ? BatchFormat::Json : BatchFormat::Csv;
    settings.csvText = {outputIsTerminal(), line.csvSafe};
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
        // The command line is right; the file is not there for it, and
        // --help cannot help: the work cannot be done.
        if (fd < 0) {
            std::cerr << "shuntcalc: --batch: cannot open '" << settings.sourceName << "': " << std::strerror(errno) << '\n';
            return kFailed;
        }
    }
    DescriptorInput inBuffer(fd);
    DescriptorOutput outBuffer(STDOUT_FILENO);
    std::istream in(&inBuffer);
    std::ostream out(&outBuffer);
    const BatchSummary summary = runBatch(in, out, settings, &inBuffer.beforeWaiting);
    if (fd != STDIN_FILENO) ::close(fd);
    return rowsStatus(summary, outBuffer);
}

int runParsed(int argc, char* argv[]) {
    CommandLine line;
    try {
        line = parseCommandLine(argc, argv);
    } catch (const UsageError& error) {
        return usageError(error.what());
    }
    if (line.help) return writeOutput(usageText(), kSuccess);
    if (line.version) return writeOutput(versionText(), kSuccess);
    if (line.list) return runList(line);
    return line.batchFile ? runBatchFile(line) : !line.sweeps.empty() ? runSweepRows(line) : runSingle(line);
}

}  // namespace

int runCommandLine(int argc, char* argv[]) {
    return runGuarded([&] { return runParsed(argc, argv); });
}

int runGuarded(const std::function<int()>& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        // Memory has run out: the message is a constant written as it is,
        // since building a string could fail again.
        static constexpr char kMessage[] = "shuntcalc: out of memory\n";
        (void)!::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
        return kFailed;
    } catch (const std::exception& error) {
        std::fputs("shuntcalc: internal error: ", stderr);
        std::fputs(error.what(), stderr);
        std::fputc('\n', stderr);
        return kInternalErrorStatus;
    }
}

}  // namespace shuntcalc::cli
