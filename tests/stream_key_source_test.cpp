// Key bytes from a pipe or a file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "console/ends/stream_key_source.h"

namespace shuntcalc {
namespace {

class Pipe {
public:
    Pipe() { EXPECT_EQ(::pipe(fds_), 0); }
    ~Pipe() {
        closeWriter();
        ::close(fds_[0]);
    }
    int reader() const { return fds_[0]; }
    void write(const std::string& bytes) { ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    void closeWriter() {
        if (fds_[1] >= 0) ::close(fds_[1]);
        fds_[1] = -1;
    }

private:
    int fds_[2] = {-1, -1};
};

TEST(StreamKeySource, AppendsWhatArrivesThenReportsTheEnd) {
    Pipe pipe;
    StreamKeySource source(pipe.reader());
    EXPECT_FALSE(source.live());

    pipe.write("12\r");
    std::string bytes = "x";
    EXPECT_EQ(source.read(bytes, -1), ReadStatus::Data);
    EXPECT_EQ(bytes, "x12\r");

    pipe.write("\x1b[A");
    EXPECT_EQ(source.read(bytes, 50), ReadStatus::Data);
    EXPECT_EQ(bytes, "x12\r\x1b[A");

    pipe.closeWriter();
    EXPECT_EQ(source.read(bytes, -1), ReadStatus::End);
    EXPECT_EQ(source.read(bytes, 50), ReadStatus::End);
    EXPECT_EQ(bytes, "x12\r\x1b[A");
}

TEST(StreamKeySource, ALimitedWaitWithoutDataTimesOut) {
    Pipe pipe;
    StreamKeySource source(pipe.reader());
    std::string bytes;
    EXPECT_EQ(source.read(bytes, 0), ReadStatus::Timeout);
    EXPECT_EQ(source.read(bytes, 20), ReadStatus::Timeout);
    EXPECT_TRUE(bytes.empty());
}

// A descriptor someone left non-blocking: "no data yet" is neither data nor the end.
TEST(StreamKeySource, NonBlockingDescriptorIsWaitedOn) {
    Pipe pipe;
    ASSERT_EQ(::fcntl(pipe.reader(), F_SETFL, ::fcntl(pipe.reader(), F_GETFL) | O_NONBLOCK), 0);
    StreamKeySource source(pipe.reader());
    std::string bytes;
    EXPECT_EQ(source.read(bytes, 20), ReadStatus::Timeout);

    std::thread writer([&pipe] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pipe.write("a");
    });
    EXPECT_EQ(source.read(bytes, -1), ReadStatus::Data);
    writer.join();
    EXPECT_EQ(bytes, "a");
}

void ignoreSignal(int) {}

// A signal that interrupts the blocking read must not look like the end of input.
TEST(StreamKeySource, InterruptedReadIsRetried) {
    struct sigaction action {};
    action.sa_handler = ignoreSignal;  // no SA_RESTART: read fails with EINTR
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);

    Pipe pipe;
    StreamKeySource source(pipe.reader());
    const pthread_t reader = ::pthread_self();
    std::thread interrupter([&pipe, reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::pthread_kill(reader, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pipe.write("k");
    });
    std::string bytes;
    EXPECT_EQ(source.read(bytes, -1), ReadStatus::Data);
    interrupter.join();
    EXPECT_EQ(bytes, "k");

    // The same with a time limit.
    std::thread again([&pipe, reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::pthread_kill(reader, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pipe.write("m");
    });
    EXPECT_EQ(source.read(bytes, 5000), ReadStatus::Data);
    again.join();
    EXPECT_EQ(bytes, "km");
    ::sigaction(SIGUSR1, &previous, nullptr);
}

TEST(StreamKeySource, FileIsReadToItsEnd) {
    char path[] = "/tmp/stream_key_source_testXXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::unlink(path);
    const std::string content = "1\r2\r\x1b";
    ASSERT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);

    StreamKeySource source(fd);
    std::string bytes;
    ReadStatus status;
    while ((status = source.read(bytes, -1)) == ReadStatus::Data) {
    }
    EXPECT_EQ(status, ReadStatus::End);
    EXPECT_EQ(bytes, content);
    ::close(fd);
}

// Piped bytes are in the locale's character set, as a terminal's are, and
// leave as UTF-8 for the decoder; key sequences are ASCII and pass as they are.
TEST(StreamKeySource, BytesComeInTheLocalesCharacterSet) {
    Pipe pipe;
    StreamKeySource koi8(pipe.reader(), "KOI8-R");
    pipe.write("\xC4" "1\r\x1b[D");
    std::string bytes;
    EXPECT_EQ(koi8.read(bytes, -1), ReadStatus::Data);
    EXPECT_EQ(bytes, "д1\r\x1b[D");

    // A character cut between two writes is handed on whole, once complete.
    Pipe second;
    StreamKeySource gb(second.reader(), "GB18030");
    second.write("\xD6");
    std::string joined;
    EXPECT_EQ(gb.read(joined, 20), ReadStatus::Timeout);
    EXPECT_TRUE(joined.empty());
    second.write("\xD0" "2");
    EXPECT_EQ(gb.read(joined, -1), ReadStatus::Data);
    EXPECT_EQ(joined, "中2");

    // In UTF-8 the bytes pass untouched.
    Pipe third;
    StreamKeySource utf8(third.reader(), "UTF-8");
    third.write("\xD0\xB4" "1");
    std::string same;
    EXPECT_EQ(utf8.read(same, -1), ReadStatus::Data);
    EXPECT_EQ(same, "\xD0\xB4" "1");
}

TEST(StreamKeySource, ReadErrorEndsTheInput) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    ::close(fds[1]);
    StreamKeySource source(fds[0]);  // a descriptor no longer open
    std::string bytes;
    EXPECT_EQ(source.read(bytes, -1), ReadStatus::End);
    EXPECT_EQ(source.read(bytes, 10), ReadStatus::End);
}

}  // namespace
}  // namespace shuntcalc
