#pragma once
// A streaming reader of RFC 4180 CSV: one record at a time, never more than
// one record in memory, so a file of any length runs in constant memory and
// an endless line is refused once it passes the limit instead of being read
// whole. Records end at CRLF, LF or a lone CR; a quoted field may hold
// commas, quotes written twice, and line ends, which count as lines all the
// same. A byte-order mark before the first record is dropped.

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace shuntcalc::cli {

struct CsvRecord {
    std::vector<std::string> fields;
    long line = 0;         // the line the record starts on, from 1
    bool blank = false;    // an empty line: nothing between its line ends
    std::string problem;   // what is wrong with the record, empty when nothing is
};

enum class CsvRead { Record, End, Fatal };

class CsvReader {
public:
    // Far more than any row of numbers needs, and little enough to hold.
    static constexpr std::size_t kMaxRecordBytes = 64 * 1024;

    explicit CsvReader(std::istream& in) : in_(in.rdbuf()) {}

    // Record: `record` holds the next record (with a problem the rest of the
    // file is still readable: a NUL byte, invalid UTF-8, a stray quote).
    // End: no more records. Fatal: the file cannot be read on (a quoted
    // field that never ends, a record beyond the limit, a read error);
    // fatalError() says so, and every later call returns End.
    CsvRead next(CsvRecord& record);
    const std::string& fatalError() const { return fatalError_; }

private:
    CsvRead fail(std::string message);

    std::streambuf* in_;
    std::string field_;  // the field being read, its buffer kept from record to record
    long line_ = 1;
    std::size_t byteOrderMarkSeen_ = 0;  // how much of one the file began with; 3 once past it
    bool done_ = false;
    std::string fatalError_;
};

}  // namespace shuntcalc::cli
