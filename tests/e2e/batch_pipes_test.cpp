// A batch whose standard output or standard input is a pipe left
// non-blocking by whoever started the program: a reader slow to take the
// rows, or a writer that pauses between them, is neither a failed write nor
// the end of the file. The program waits for room and for data, and every
// row arrives as through a blocking pipe.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/process_state.h"

namespace shuntcalc::testing {
namespace {

// `count` rows of currents counting up from `first`, one a line.
std::string rows(int first, int count) {
    std::string text;
    for (int i = first; i < first + count; ++i) text += std::to_string(i) + "\n";
    return text;
}

// An unnamed file holding `text`, at its start.
int fileWith(const std::string& text) {
    FILE* file = std::tmpfile();
    const int fd = ::dup(::fileno(file));
    std::fclose(file);
    if (!text.empty() && ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return -1;
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string contents(int fd) {
    std::string all;
    ::lseek(fd, 0, SEEK_SET);
    char chunk[65536];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) != 0;) {
        if (n > 0) all.append(chunk, static_cast<std::size_t>(n));
        else if (errno != EINTR) break;
    }
    return all;
}

// The batch of round wires, copper for 50 degrees, on these descriptors.
pid_t startBatch(int in, int out, int err) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::closefrom(3);  // the test's end of a pipe among them: its input would never end
        ::signal(SIGPIPE, SIG_DFL);
        ::execl(SHUNTCALC_BIN_DIR "/shuntcalc", "shuntcalc", "--batch", "-", "--rh", "0.001", "--th", "50", "-m", "cu",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

int exitStatus(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The output of the same rows read from a file and written to one.
std::string blockingOutput(const std::string& input) {
    const int in = fileWith(input);
    const int out = fileWith("");
    const int err = fileWith("");
    const int status = exitStatus(startBatch(in, out, err));
    EXPECT_EQ(status, 0) << contents(err);
    std::string all = contents(out);
    for (int fd : {in, out, err}) ::close(fd);
    return all;
}

int bytesInPipe(int fd) {
    int n = 0;
    ::ioctl(fd, FIONREAD, &n);
    return n;
}

// Waits until `ready` holds while the program sleeps (waiting in poll, if it
// waits as it should) or has ended; false after half a minute. The short
// naps only keep this loop from spinning: it waits for a state, not a time.
template <class Ready>
bool waitWhileAsleep(pid_t child, Ready ready) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < giveUp) {
        const char state = processState(child);
        if (ready() && (state == 'S' || state == 'Z' || state == '?')) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(BatchPipes, ASlowReaderOfANonBlockingOutputGetsEveryRow) {
    const std::string input = "ih\n" + rows(1, 20000);
    const std::string expected = blockingOutput(input);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const int capacity = ::fcntl(out[1], F_GETPIPE_SZ);
    ASSERT_GT(expected.size(), 4u * static_cast<std::size_t>(capacity)) << "the rows must overflow the pipe";
    ::fcntl(out[1], F_SETFL, ::fcntl(out[1], F_GETFL) | O_NONBLOCK);
    const int in = fileWith(input);
    const int err = fileWith("");
    const pid_t child = startBatch(in, out[1], err);
    ::close(out[1]);

    // The reader starts only once the pipe is full and the program waits.
    EXPECT_TRUE(waitWhileAsleep(child, [&] { return bytesInPipe(out[0]) >= capacity / 2; }));
    const std::string got = contents(out[0]);
    EXPECT_EQ(exitStatus(child), 0);
    EXPECT_EQ(contents(err), "");
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected) << "the rows differ from those written to a file";
    for (int fd : {out[0], in, err}) ::close(fd);
}

TEST(BatchPipes, AWriterThatPausesOnANonBlockingInputGetsEveryRowRead) {
    const std::string first = "ih\n" + rows(1, 500);
    const std::string rest = rows(501, 500);
    const std::string expected = blockingOutput(first + rest);
    int in[2];
    ASSERT_EQ(::pipe(in), 0);
    ::fcntl(in[0], F_SETFL, ::fcntl(in[0], F_GETFL) | O_NONBLOCK);
    ASSERT_EQ(::write(in[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    const int out = fileWith("");
    const int err = fileWith("");
    const pid_t child = startBatch(in[0], out, err);

    // The rest is written only once the program has read all there was and
    // waits for more.
    EXPECT_TRUE(waitWhileAsleep(child, [&] { return bytesInPipe(in[0]) == 0; }));
    const auto previous = ::signal(SIGPIPE, SIG_IGN);  // a program that has ended reads no more
    EXPECT_EQ(::write(in[1], rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    ::signal(SIGPIPE, previous);
    ::close(in[1]);
    ::close(in[0]);
    EXPECT_EQ(exitStatus(child), 0);
    EXPECT_EQ(contents(err), "");
    const std::string got = contents(out);
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected) << "the rows differ from those read from a file";
    for (int fd : {out, err}) ::close(fd);
}

}  // namespace
}  // namespace shuntcalc::testing
