// Any bytes as a batch file: the reader must not crash or hang, records
// must start on ever later lines and stay within the limit, a record
// without a problem holds only valid UTF-8 without NUL bytes, and a whole
// batch run over the same bytes must end with a consistent summary.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "base/utf8.h"
#include "cli/batch.h"
#include "cli/reading/csv_reader.h"

namespace {

void checkReader(const std::string& text) {
    std::istringstream in(text);
    shuntcalc::cli::CsvReader reader(in);
    shuntcalc::cli::CsvRecord record;
    long lastLine = 0;
    for (;;) {
        const shuntcalc::cli::CsvRead status = reader.next(record);
        if (status == shuntcalc::cli::CsvRead::End) break;
        if (status == shuntcalc::cli::CsvRead::Fatal) {
            if (reader.fatalError().rfind("line ", 0) != 0) std::abort();
            if (reader.next(record) != shuntcalc::cli::CsvRead::End) std::abort();
            break;
        }
        if (record.line <= lastLine) std::abort();
        lastLine = record.line;
        std::size_t bytes = 0;
        for (const std::string& field : record.fields) {
            bytes += field.size();
            if (record.problem.empty() &&
                (field.find('\0') != std::string::npos || !shuntcalc::isValidUtf8(field)))
                std::abort();
        }
        if (bytes > shuntcalc::cli::CsvReader::kMaxRecordBytes) std::abort();
    }
}

void checkBatch(const std::string& text) {
    std::istringstream in(text);
    std::ostringstream out;
    shuntcalc::cli::BatchSettings settings;
    settings.options[shuntcalc::cli::Input::Resistance] = 0.001f;
    settings.options[shuntcalc::cli::Input::Overheating] = 50.0f;
    settings.options.material = "cu";
    settings.sourceName = "fuzz";
    const shuntcalc::cli::BatchSummary summary = shuntcalc::cli::runBatch(in, out, settings);
    if (summary.failedRows < 0 || summary.failedRows > summary.rows) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkReader(text);
    checkBatch(text);
    return 0;
}
