// The keyboard is a terminal but the output goes into a pipe whose reader
// has gone: the program dies by SIGPIPE at its first page, and the terminal
// it read keys from must be back in its old modes all the same.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

TEST(BrokenPipe, TheKeyboardTerminalIsRestored) {
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before{};
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    ASSERT_TRUE(before.c_lflag & ECHO);

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(out[1], 1);
        dup2(open("/dev/null", O_WRONLY), 2);
        close(master);
        close(out[0]);
        signal(SIGPIPE, SIG_DFL);
        execl(SHUNTCALC_BIN_DIR "/shuntcalc", "shuntcalc", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[0]);  // nobody will read the pages
    close(out[1]);

    // Raw mode comes on at start; then the start-up answers and a material
    // make the program clear the screen, which writes the first page.
    for (int i = 0; i < 200; ++i) {
        termios now{};
        tcgetattr(slave, &now);
        if (!(now.c_lflag & ECHO)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string keys = "0.001\r10\r50\r0\rcu";
    ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));

    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 500 && done == 0; ++i) {
        done = waitpid(child, &status, WNOHANG);
        if (done == 0) {
            char drain[256];
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 10) > 0) (void)!read(master, drain, sizeof drain);
        }
    }
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the program did not end when its output pipe broke";
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "status " << status;
    termios after{};
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    close(master);
    close(slave);
}

}  // namespace
