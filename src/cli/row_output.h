#pragma once
// The rows of a batch or of sweeps on their way out: CSV records after a
// header, or JSON lines, gathered and written in large writes.

#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/batch.h"
#include "cli/calculating/outcome.h"
#include "cli/writing/csv_output.h"
#include "cli/writing/json_output.h"

namespace shuntcalc::cli {

// The output rows gather in one buffer that goes out in large writes; the
// buffer is reused from row to row. The first write that fails ends the
// run: an endless input to a full disk must not be read and computed on for
// ever.
class RowOutput {
public:
    RowOutput(std::ostream& out, const BatchSettings& settings, BatchSummary& summary)
        : out_(out), summary_(summary), csv_(settings.format == BatchFormat::Csv),
          columns_{settings.wire.has_value(), true}, text_(settings.csvText) {
        buffer_.reserve(kWriteSize + 4096);
        if (csv_) buffer_ += csvRecord(csvHeader(columns_, settings.keep), text_);
    }

    void outcome(const Outcome& outcome, long line, std::span<const KeptCell> kept) {
        if (csv_) {
            appendCsvRecord(buffer_, outcome, line, columns_, kept, text_);
        } else {
            buffer_ += outcomeJson(outcome, line, JsonLayout::OneLine, kept);
            buffer_ += '\n';
        }
    }
    void error(long line, std::string_view message, std::span<const KeptCell> kept) {
        ++summary_.failedRows;
        if (csv_) {
            appendCsvErrorRecord(buffer_, line, message, columns_, kept, text_);
        } else {
            buffer_ += errorJson(line, message, kept);
            buffer_ += '\n';
        }
    }
    // False once a write has failed: the run stops there.
    bool flushWhenFull() { return !summary_.outputFailed && (buffer_.size() < kWriteSize || flush()); }
    // Before the input waits for more: the rows so far go out, however few.
    void flushReady() {
        if (!buffer_.empty()) flush();
    }
    bool flush() {
        out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
        if (!out_) summary_.outputFailed = true;
        return !summary_.outputFailed;
    }

private:
    static constexpr std::size_t kWriteSize = 64 * 1024;
    std::ostream& out_;
    BatchSummary& summary_;
    bool csv_;
    CsvColumns columns_;
    CsvText text_;
    std::string buffer_;
};

}  // namespace shuntcalc::cli
