// The streaming CSV reader: RFC 4180 quoting, every line ending, the line a
// record starts on, the problems that spoil one record, and the ones that
// stop the file (a quote that never closes, a record beyond the limit)
// without reading on.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "cli/reading/csv_reader.h"

namespace shuntcalc::cli {
namespace {

struct Read {
    std::vector<CsvRecord> records;
    std::string fatal;
};

Read readAll(const std::string& text) {
    std::istringstream in(text);
    CsvReader reader(in);
    Read read;
    CsvRecord record;
    for (;;) {
        const CsvRead status = reader.next(record);
        if (status == CsvRead::End) break;
        if (status == CsvRead::Fatal) {
            read.fatal = reader.fatalError();
            break;
        }
        read.records.push_back(record);
    }
    return read;
}

using Fields = std::vector<std::string>;

TEST(CsvReader, FieldsAndLinesOfWellFormedFiles) {
    struct Row {
        const char* name;
        std::string text;
        std::vector<Fields> fields;
        std::vector<long> lines;
    };
    const std::vector<Row> rows = {
        {"LF", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"CRLF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"lone CR", "a,b\r1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"no line end at the end", "a\n1", {{"a"}, {"1"}}, {1, 2}},
        {"empty fields", ",\n,,x\n", {{"", ""}, {"", "", "x"}}, {1, 2}},
        {"quoted comma, quote, line end", "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\"\nnext\n",
         {{"a,b", "say \"hi\"", "two\nlines"}, {"next"}}, {1, 3}},
        {"quoted empty", "\"\",x\n", {{"", "x"}}, {1}},
        {"UTF-8", "Ом,°C\n", {{"Ом", "°C"}}, {1}},
        {"byte-order mark", "\xEF\xBB\xBF" "a,b\n", {{"a", "b"}}, {1}},
        {"byte-order mark before a quoted header", "\xEF\xBB\xBF\"a\",\"b\"\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"quoted lone CR, CR-only lines", "a\r\"1\r2\"\rnext\r", {{"a"}, {"1\r2"}, {"next"}}, {1, 2, 4}},
        {"quoted CRLF is one line", "a\r\n\"1\r\n2\"\r\nnext\r\n", {{"a"}, {"1\r\n2"}, {"next"}}, {1, 2, 4}},
        {"quoted LF, LF lines", "a\n\"1\n\n2\"\nnext\n", {{"a"}, {"1\n\n2"}, {"next"}}, {1, 2, 5}},
        {"a byte-order mark is dropped only at the start", "a\n\xEF\xBB\xBF\n", {{"a"}, {"\xEF\xBB\xBF"}}, {1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Read read = readAll(row.text);
        EXPECT_EQ(read.fatal, "");
        ASSERT_EQ(read.records.size(), row.fields.size());
        for (std::size_t i = 0; i < row.fields.size(); ++i) {
            EXPECT_EQ(read.records[i].fields, row.fields[i]);
            EXPECT_EQ(read.records[i].line, row.lines[i]);
            EXPECT_EQ(read.records[i].problem, "");
        }
    }
}

TEST(CsvReader, BlankLinesAreMarkedButAQuotedEmptyFieldIsNot) {
    const Read read = readAll("a\n\n\"\"\n\r\nb\n");
    ASSERT_EQ(read.records.size(), 5u);
    EXPECT_TRUE(read.records[1].blank);
    EXPECT_FALSE(read.records[2].blank);
    EXPECT_TRUE(read.records[3].blank);
    EXPECT_EQ(read.records[4].line, 5);
    EXPECT_FALSE(read.records[4].blank);
}

// NUL bytes are dropped from the fields, but a line that held nothing else
// was not empty: it is a record with its problem, whatever ends it.
TEST(CsvReader, ALineOfNulBytesIsNoBlankLine) {
    struct Row {
        const char* name;
        std::string text;
        long line;
    };
    const std::vector<Row> rows = {
        {"one NUL, LF", std::string("a\n\0\n", 4), 2},
        {"a run of NULs, CR LF", std::string("a\r\n\0\0\0\0\r\n", 9), 2},
        {"NULs, lone CR", std::string("a\r\r\0\0\r", 6), 3},
        {"NULs at the end without a line end", std::string("a\n\0\0", 4), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Read read = readAll(row.text);
        EXPECT_EQ(read.fatal, "");
        ASSERT_FALSE(read.records.empty());
        const CsvRecord& nul = read.records.back();
        EXPECT_FALSE(nul.blank);
        EXPECT_EQ(nul.problem, "field 1 holds a NUL byte");
        EXPECT_EQ(nul.line, row.line);
    }
}

TEST(CsvReader, ProblemsSpoilOneRecordAndTheNextStartsRight) {
    struct Row {
        const char* name;
        std::string text;
        std::string problem;
    };
    const std::vector<Row> rows = {
        {"NUL byte", std::string("1,2\0 3\n", 7), "field 2 holds a NUL byte"},
        {"NUL in quotes", std::string("1,\"a\0\nb\"\n", 9), "field 2 holds a NUL byte"},
        {"invalid UTF-8", "1,\xff\n", "field 2 is not valid UTF-8"},
        {"overlong UTF-8", "\xc0\xaf\n", "field 1 is not valid UTF-8"},
        {"surrogate", "\xed\xa0\x80\n", "field 1 is not valid UTF-8"},
        {"cut UTF-8", "x,\xd0\n", "field 2 is not valid UTF-8"},
        {"stray quote", "1,ab\"c\n", "field 2 has a quote inside an unquoted value"},
        {"text after quote", "\"ab\"c,2\n", "field 1 has text after its closing quote"},
        {"half a byte-order mark", "\xEF\xBB\"a\"\n", "field 1 has a quote inside an unquoted value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Read read = readAll(row.text + "next,row\n");
        EXPECT_EQ(read.fatal, "");
        ASSERT_EQ(read.records.size(), 2u);
        EXPECT_EQ(read.records[0].problem, row.problem);
        EXPECT_EQ(read.records[1].fields, (Fields{"next", "row"}));
        EXPECT_EQ(read.records[1].problem, "");
    }
}

TEST(CsvReader, AQuoteThatNeverClosesStopsTheFileAtItsLine) {
    const Read read = readAll("a,b\n1,2\n3,\"4\n5,6\n");
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.fatal, "line 3: a quoted field begins here and never ends (a quote is missing)");
    const Read crOnly = readAll("a\r\"1\r2\"\r\"3\r");
    ASSERT_EQ(crOnly.records.size(), 2u);
    EXPECT_EQ(crOnly.fatal, "line 4: a quoted field begins here and never ends (a quote is missing)");
}

TEST(CsvReader, AFileThatIsOnlyAByteOrderMarkIsEmpty) {
    const Read read = readAll("\xEF\xBB\xBF");
    EXPECT_EQ(read.records.size(), 0u);
    EXPECT_EQ(read.fatal, "");
    const Read partial = readAll("\xEF\xBB");
    ASSERT_EQ(partial.records.size(), 1u);
    EXPECT_EQ(partial.records[0].fields, (Fields{"\xEF\xBB"}));
    EXPECT_EQ(partial.records[0].problem, "field 1 is not valid UTF-8");
}

// A stream whose read fails as a descriptor's does: the file ends there, with the reason.
class FailingRead : public std::streambuf {
protected:
    int_type underflow() override {
        if (served_) throw std::system_error(EIO, std::generic_category());
        served_ = true;
        setg(text_, text_, text_ + 5);
        return traits_type::to_int_type(*gptr());
    }

private:
    char text_[6] = "a\r\nb,";
    bool served_ = false;
};

TEST(CsvReader, AReadThatFailsStopsTheFileWithItsReason) {
    FailingRead failing;
    std::istream in(&failing);
    CsvReader reader(in);
    CsvRecord record;
    ASSERT_EQ(reader.next(record), CsvRead::Record);
    EXPECT_EQ(record.fields, (Fields{"a"}));
    ASSERT_EQ(reader.next(record), CsvRead::Fatal);
    EXPECT_EQ(reader.fatalError(), "line 2: the file cannot be read: Input/output error");
    EXPECT_EQ(reader.next(record), CsvRead::End);
}

// An endless stream of one byte: counts what was taken from it.
class EndlessLine : public std::streambuf {
public:
    std::size_t taken = 0;

protected:
    int_type underflow() override {
        buffer_.assign(4096, 'a');
        setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
        taken += buffer_.size();
        return traits_type::to_int_type('a');
    }

private:
    std::string buffer_;
};

TEST(CsvReader, AnEndlessLineIsRefusedAtTheLimitWithoutReadingOn) {
    EndlessLine endless;
    std::istream in(&endless);
    CsvReader reader(in);
    CsvRecord record;
    ASSERT_EQ(reader.next(record), CsvRead::Fatal);
    EXPECT_EQ(reader.fatalError(), "line 1: a record longer than 65536 bytes");
    EXPECT_LE(endless.taken, CsvReader::kMaxRecordBytes + 8192);
    EXPECT_EQ(reader.next(record), CsvRead::End);

    const Read quoted = readAll("x\n\"" + std::string(CsvReader::kMaxRecordBytes, 'q'));
    EXPECT_EQ(quoted.fatal, "line 2: a quoted field begins here and does not end within 65536 bytes (a quote is missing?)");
    const Read justFits = readAll(std::string(CsvReader::kMaxRecordBytes - 1, 'a') + "\n");
    EXPECT_EQ(justFits.fatal, "");
    EXPECT_EQ(justFits.records.size(), 1u);
}

}  // namespace
}  // namespace shuntcalc::cli
