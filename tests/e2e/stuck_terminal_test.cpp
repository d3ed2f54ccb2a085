// A terminal that has stopped reading the program's output (a hung ssh
// session, a paused pane): the way out after a signal must not wait for it.
// The program is filled up until it is stuck in a write, then killed; it
// has to end by the signal at once, with the terminal's modes given back.
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/process_state.h"
#include "support/vterm_session.h"

namespace shuntcalc::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The process has ended (a zombie not yet reaped), seen without reading the
// terminal: reading it would let a blocked write go on.
bool hasEnded(pid_t pid) {
    const char state = processState(pid);
    return state == 'Z' || state == '?';
}

bool endsWithin(pid_t pid, milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        if (hasEnded(pid)) return true;
        std::this_thread::sleep_for(milliseconds(5));
    }
    return hasEnded(pid);
}

// Types at the program, never reading what it writes, until it takes no more
// keys: its output has filled the terminal and it waits in a write.
bool typeUntilStuck(int master) {
    const std::string paste(4096, '1');
    auto lastTaken = Clock::now();
    const auto limit = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < limit) {
        if (::write(master, paste.data(), paste.size()) > 0) lastTaken = Clock::now();
        else std::this_thread::sleep_for(milliseconds(5));
        if (Clock::now() - lastTaken > milliseconds(500)) return true;
    }
    return false;
}

TEST(StuckTerminal, AFatalSignalEndsTheProgramAtOnce) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(strsignal(sig));
        VtermSession session({SHUNTCALC_BIN_DIR "/shuntcalc"});
        ASSERT_TRUE(session.waitForText("Ом = "));
        // Every key past the editor's 255 characters rings the bell: a
        // long paste is as much output as it is input.
        ASSERT_TRUE(typeUntilStuck(session.masterFd())) << "the program kept reading keys";
        ASSERT_FALSE(hasEnded(session.pid()));

        ASSERT_EQ(::kill(session.pid(), sig), 0);
        EXPECT_TRUE(endsWithin(session.pid(), milliseconds(1000))) << "still alive a second after the signal";
        EXPECT_EQ(session.waitExit(), -sig);
        termios modes{};
        ASSERT_EQ(::tcgetattr(session.masterFd(), &modes), 0);
        EXPECT_EQ(modes.c_lflag & (ECHO | ICANON | ISIG), static_cast<tcflag_t>(ECHO | ICANON | ISIG))
            << "the terminal's modes were not given back";
    }
}

}  // namespace
}  // namespace shuntcalc::testing
