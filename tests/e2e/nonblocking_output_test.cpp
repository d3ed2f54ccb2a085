// Standard output left non-blocking by whoever started the program (a pipe
// set O_NONBLOCK, a terminal shared with a program that set it): a write
// that finds no room is no failure, the program waits until there is room
// and goes on, and nothing of the output is lost.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/vterm_session.h"

namespace shuntcalc::testing {
namespace {

struct PipedRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readAll(int fd) {
    std::string all;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) all.append(buf, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR) continue;
        else break;
    }
    return all;
}

// shuntcalc with `keys` on a pipe as standard input and another pipe as
// standard output, read only after `readAfter`.
PipedRun runPiped(const std::string& keys, bool nonBlockingOutput, std::chrono::milliseconds readAfter) {
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return {};
    if (nonBlockingOutput) ::fcntl(out[1], F_SETFL, ::fcntl(out[1], F_GETFL) | O_NONBLOCK);
    // The keys fit into the pipe: all of them are there before the program starts.
    if (::write(in[1], keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) return {};
    ::close(in[1]);

    char lang[] = "LANG=C.UTF-8";
    char* env[] = {lang, nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        for (int fd : {in[0], out[0], out[1], err[0], err[1]}) ::close(fd);
        ::signal(SIGPIPE, SIG_DFL);
        ::execle(SHUNTCALC_BIN_DIR "/shuntcalc", "shuntcalc", static_cast<char*>(nullptr), env);
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    std::this_thread::sleep_for(readAfter);
    PipedRun run;
    run.out = readAll(out[0]);
    run.err = readAll(err[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    ::close(out[0]);
    ::close(err[0]);
    return run;
}

TEST(NonBlockingOutput, EveryPageArrivesWhenThePipeIsReadLate) {
    // A hundred passes, changing the material each time: far more pages than
    // a pipe holds.
    std::string keys = "0.001\r10\r50\r0\rcu";
    for (int i = 0; i < 50; ++i) keys += "alcu";
    keys += "\x1b";

    const PipedRun reference = runPiped(keys, false, std::chrono::milliseconds(0));
    ASSERT_EQ(reference.status, 0) << reference.err;
    int probe[2];
    ASSERT_EQ(::pipe(probe), 0);
    const int capacity = ::fcntl(probe[1], F_GETPIPE_SZ);
    ::close(probe[0]);
    ::close(probe[1]);
    ASSERT_GT(reference.out.size(), static_cast<std::size_t>(capacity)) << "the pages must overflow the pipe";

    const PipedRun late = runPiped(keys, true, std::chrono::seconds(1));
    EXPECT_EQ(late.status, 0);
    EXPECT_EQ(late.err, "");
    EXPECT_EQ(late.out.size(), reference.out.size());
    EXPECT_TRUE(late.out == reference.out) << "the pages differ from those written to a blocking pipe";
}

// The terminal's own bytes at the start (the keyboard question, Alt as Esc)
// wait for a terminal that takes nothing yet just as the screen does. The
// program starts on a terminal whose output is already full and
// non-blocking, and the emulator reads it only after a while.
TEST(NonBlockingOutput, TheTerminalsOwnBytesWaitForRoom) {
    VtermSession session({SHUNTCALC_BIN_DIR "/full_output_driver", SHUNTCALC_BIN_DIR "/shuntcalc"}, 25, 80,
                         {"SHUNTCALC_ESC_DELAY=20"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(session.waitForText("Ом = "));
    EXPECT_NE(session.rawOutput().find("\x1b[?u\x1b[c"), std::string::npos) << "the keyboard question was dropped";
    EXPECT_NE(session.rawOutput().find("\x1b[?1036h"), std::string::npos) << "Alt as Esc was never asked for";
    session.send("0.001\r10\r50\r0\rcu");
    ASSERT_TRUE(session.waitForText("ESC"));
    session.settle(60);
    session.send("\x1b");
    EXPECT_EQ(session.waitExit(), 0);
}

}  // namespace
}  // namespace shuntcalc::testing
