#include "cli/reading/csv_reader.h"

#include <system_error>
#include <utility>

#include "base/utf8.h"

namespace shuntcalc::cli {

namespace {

enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };

void note(CsvRecord& record, const std::string& problem) {
    if (record.problem.empty()) record.problem = problem;
}

std::string fieldNumber(std::size_t count) { return "field " + std::to_string(count + 1); }

// What a spreadsheet writes before the first record of a UTF-8 file.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t kByteOrderMarkSize = 3;

}  // namespace

CsvRead CsvReader::fail(std::string message) {
    fatalError_ = std::move(message);
    done_ = true;
    return CsvRead::Fatal;
}

CsvRead CsvReader::next(CsvRecord& record) {
    if (done_) return CsvRead::End;
    record.problem.clear();
    record.blank = false;
    record.line = line_;

    // The fields of the last record are overwritten in place, and the
    // field being read reuses its buffer: rows of the same shape need no
    // memory of their own.
    std::size_t count = 0;
    std::string& field = field_;
    field.clear();
    State state = State::FieldStart;
    std::size_t bytes = 0;
    const long startLine = line_;
    auto where = [startLine] { return "line " + std::to_string(startLine) + ": "; };

    auto finishField = [&] {
        if (!isValidUtf8(field)) note(record, fieldNumber(count) + " is not valid UTF-8");
        if (count < record.fields.size()) record.fields[count] = field;
        else record.fields.push_back(field);
        ++count;
        field.clear();
    };
    // Without a record, the fields read so far are all the record holds.
    auto abandon = [&](CsvRead status) {
        record.fields.resize(count);
        return status;
    };
    // Nothing between the line ends: a line of NUL bytes only looks empty
    // once they are dropped, and is a record with its problem.
    auto finishRecord = [&] {
        record.blank = count == 0 && state == State::FieldStart;
        finishField();
        record.fields.resize(count);
        return CsvRead::Record;
    };
    // A CR ends the line alone or together with the LF after it.
    auto lineEnd = [&](int c) {
        if (c == '\r' && in_->sgetc() == '\n') in_->sbumpc();
        ++line_;
    };
    // The first bytes of a file that began like a byte-order mark and were
    // not one: text of the first field.
    auto noByteOrderMark = [&] {
        if (byteOrderMarkSeen_ > 0 && byteOrderMarkSeen_ < kByteOrderMarkSize) {
            field.append(kByteOrderMark, byteOrderMarkSeen_);
            bytes += byteOrderMarkSeen_;
            state = State::Unquoted;
        }
        byteOrderMarkSeen_ = kByteOrderMarkSize;
    };

    // Streams whose reads can fail (a descriptor) throw; the record read so
    // far is abandoned, and the file with it.
    try {
        bool afterCr = false;
        for (;;) {
            const int c = in_->sbumpc();
            if (c == std::char_traits<char>::eof()) {
                done_ = true;
                noByteOrderMark();
                if (state == State::Quoted) {
                    fatalError_ = where() + "a quoted field begins here and never ends (a quote is missing)";
                    return abandon(CsvRead::Fatal);
                }
                if (bytes == 0) return abandon(CsvRead::End);
                return finishRecord();
            }
            const char ch = static_cast<char>(c);
            // A byte-order mark before the first record is dropped, so that
            // the header may start with a quote as well as with a name.
            if (byteOrderMarkSeen_ < kByteOrderMarkSize) {
                if (ch == kByteOrderMark[byteOrderMarkSeen_]) {
                    ++byteOrderMarkSeen_;
                    continue;
                }
                noByteOrderMark();
            }
            if (++bytes > kMaxRecordBytes) {
                const std::string limit = std::to_string(kMaxRecordBytes) + " bytes";
                if (state == State::Quoted)
                    return abandon(fail(where() + "a quoted field begins here and does not end within " + limit + " (a quote is missing?)"));
                return abandon(fail(where() + "a record longer than " + limit));
            }
            const bool crBefore = afterCr;
            afterCr = ch == '\r';
            if (ch == '\0') {
                // Dropped, so that the record keeps its shape and the next one starts where it should.
                note(record, fieldNumber(count) + " holds a NUL byte");
                if (state == State::FieldStart) state = State::Unquoted;
                continue;
            }
            switch (state) {
            case State::FieldStart:
                if (ch == '"') {
                    state = State::Quoted;
                } else if (ch == ',') {
                    finishField();
                } else if (ch == '\n' || ch == '\r') {
                    lineEnd(c);
                    return finishRecord();
                } else {
                    field += ch;
                    state = State::Unquoted;
                }
                break;
            case State::Unquoted:
                if (ch == ',') {
                    finishField();
                    state = State::FieldStart;
                } else if (ch == '\n' || ch == '\r') {
                    lineEnd(c);
                    return finishRecord();
                } else {
                    if (ch == '"') note(record, fieldNumber(count) + " has a quote inside an unquoted value");
                    field += ch;
                }
                break;
            case State::Quoted:
                if (ch == '"') {
                    state = State::QuoteInQuoted;
                } else {
                    // Lines are counted inside a quoted field as outside it:
                    // a lone CR, an LF, or a CR LF as one.
                    if (ch == '\r' || (ch == '\n' && !crBefore)) ++line_;
                    field += ch;
                }
                break;
            case State::QuoteInQuoted:
                if (ch == '"') {
                    field += '"';
                    state = State::Quoted;
                } else if (ch == ',') {
                    finishField();
                    state = State::FieldStart;
                } else if (ch == '\n' || ch == '\r') {
                    lineEnd(c);
                    return finishRecord();
                } else {
                    note(record, fieldNumber(count) + " has text after its closing quote");
                    field += ch;
                    state = State::Unquoted;
                }
                break;
            }
        }
    } catch (const std::system_error& error) {
        // A descriptor's own reason ("Is a directory"); an iostream's says nothing more.
        const bool reason = error.code().category() == std::generic_category();
        return abandon(fail(where() + "the file cannot be read" + (reason ? ": " + error.code().message() : "")));
    }
}

}  // namespace shuntcalc::cli
