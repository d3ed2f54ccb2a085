// The batch's input over a descriptor tells when a read would wait for the
// writer, and only then: a slow writer's rows go out as they come, and a
// file or a writer that keeps ahead keeps the output's large writes.
#include "cli/writing/descriptor_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace shuntcalc::cli {
namespace {

void put(int fd, const std::string& text) {
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

std::string readToEnd(std::streambuf& in) {
    std::string text;
    for (int c = in.sbumpc(); c != std::char_traits<char>::eof(); c = in.sbumpc()) text += static_cast<char>(c);
    return text;
}

// Each time the reader is about to wait, the writer gives the next piece,
// and then ends: the hook must run with every byte given so far taken, and
// with none left.
TEST(DescriptorInput, TellsBeforeAReadThatWouldWaitAndOnlyThen) {
    for (const bool nonBlocking : {false, true}) {
        SCOPED_TRACE(nonBlocking ? "non-blocking pipe" : "pipe");
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        if (nonBlocking) {
            ASSERT_EQ(::fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
        }
        std::atomic<int> writer{ends[1]};
        auto closeWriter = [&] {
            const int fd = writer.exchange(-1);
            if (fd >= 0) ::close(fd);
        };
        // Should the hook never run, the read would wait for ever: the
        // writer ends after a while all the same, and the checks fail.
        std::atomic<bool> done{false};
        std::thread watchdog([&] {
            for (int i = 0; i < 100 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            closeWriter();
        });

        put(ends[1], "ih\n5\n");
        const std::vector<std::string> pieces = {"7\n", "9"};
        std::vector<std::size_t> takenAtWait;
        std::string text;
        DescriptorInput in(ends[0]);
        in.beforeWaiting = [&] {
            takenAtWait.push_back(text.size());
            if (takenAtWait.size() <= pieces.size()) {
                put(writer, pieces[takenAtWait.size() - 1]);
            } else {
                closeWriter();
            }
        };
        for (int c = in.sbumpc(); c != std::char_traits<char>::eof(); c = in.sbumpc()) text += static_cast<char>(c);
        done = true;
        watchdog.join();
        ::close(ends[0]);

        EXPECT_EQ(text, "ih\n5\n7\n9");
        EXPECT_EQ(takenAtWait, (std::vector<std::size_t>{5, 7, 8}));
    }
}

TEST(DescriptorInput, AFileNeverWaits) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string text = "ih\n" + std::string(100000, '5');
    put(::fileno(file), text);
    ASSERT_EQ(::lseek(::fileno(file), 0, SEEK_SET), 0);
    DescriptorInput in(::fileno(file));
    int waits = 0;
    in.beforeWaiting = [&] { ++waits; };
    EXPECT_EQ(readToEnd(in), text);
    EXPECT_EQ(waits, 0);
    std::fclose(file);
}

}  // namespace
}  // namespace shuntcalc::cli
