// The writes of the way out after a signal: they give up at their deadline,
// and a frame cut short is ended where a character or sequence ends.
#include "console/ends/bounded_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace shuntcalc {
namespace {

TEST(CleanStop, ACutFrameEndsWithTheCharacterOrSequenceItStoppedIn) {
    // A piece of a frame as the presenter writes it: a move, colours, UTF-8
    // text, the cursor shape; offsets into it.
    const std::string frame = "\x1b[3;5H\x1b[0;93;44mЖa\x1b[4 q";
    struct Case {
        const char* what;
        std::size_t at;
        std::size_t stop;
        bool utf8;
    };
    const std::size_t move = 6, colours = move + 10, zhe = colours, a = zhe + 2, shape = a + 1;
    const Case cases[] = {
        {"at the start", 0, 0, true},
        {"right after the Esc", 1, move, true},
        {"in the move's numbers", 4, move, true},
        {"between two sequences", move, move, true},
        {"in the colours", move + 5, colours, true},
        {"in the middle of Ж", zhe + 1, a, true},
        {"after Ж", a, a, true},
        {"in a sequence with an intermediate byte", shape + 3, frame.size(), true},
        {"at the end", frame.size(), frame.size(), true},
        // Every byte is a character in a single-byte charset such as KOI8-R.
        {"a byte 0x80-0xBF of an 8-bit charset", zhe + 1, zhe + 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(cleanStop(frame, c.at, c.utf8), c.stop) << c.what;
}

TEST(WriteBefore, GivesUpAtTheDeadlineWhenNothingIsRead) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    const int capacity = ::fcntl(fds[1], F_GETPIPE_SZ);
    ASSERT_GT(capacity, 0);
    const std::string bytes(static_cast<std::size_t>(capacity) + 1000, 'x');

    const auto start = std::chrono::steady_clock::now();
    const std::size_t written = writeBefore(fds[1], bytes.data(), bytes.size(), deadlineIn(100));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(written, static_cast<std::size_t>(capacity)) << "what fits goes out";
    EXPECT_GE(took, std::chrono::milliseconds(90));
    EXPECT_LT(took, std::chrono::milliseconds(1000));

    char drain[4096];
    while (::read(fds[0], drain, sizeof drain) > 0) {
    }
    EXPECT_EQ(writeBefore(fds[1], "abc", 3, deadlineIn(100)), 3u) << "a reader again: it all goes";
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(WriteAll, WaitsForALateReaderAndReportsAFailedWrite) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    const int capacity = ::fcntl(fds[1], F_GETPIPE_SZ);
    ASSERT_GT(capacity, 0);
    std::string bytes;
    for (int i = 0; bytes.size() < 3 * static_cast<std::size_t>(capacity); ++i) bytes += std::to_string(i) + ' ';

    std::string got;
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // long after the pipe is full
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<std::size_t>(n));
    });
    EXPECT_EQ(writeAll(fds[1], bytes.data(), bytes.size()), 0);
    ::close(fds[1]);
    reader.join();
    EXPECT_EQ(got.size(), bytes.size());
    EXPECT_TRUE(got == bytes) << "the bytes arrive in order, none lost";

    EXPECT_EQ(writeAll(fds[1], "abc", 3), EBADF) << "a closed descriptor";
    ::close(fds[0]);
}

}  // namespace
}  // namespace shuntcalc
