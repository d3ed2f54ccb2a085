// A signal that the program was started with ignored (nohup's SIGHUP, the
// SIGINT and SIGQUIT of a background job in a shell without job control)
// stays ignored: the program neither dies of it nor gives the terminal back,
// and ends as usual afterwards.
#include <signal.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/vterm_session.h"

namespace shuntcalc::testing {
namespace {

bool rawMode(const VtermSession& session) {
    termios modes{};
    ::tcgetattr(session.masterFd(), &modes);
    return (modes.c_lflag & (ECHO | ICANON | ISIG)) == 0;
}

TEST(IgnoredSignals, StayIgnored) {
    struct Case {
        const char* what;
        int sig;
    };
    const Case cases[] = {
        {"SIGHUP under nohup", SIGHUP},
        {"SIGTERM", SIGTERM},
        {"SIGINT of a background job", SIGINT},
        {"SIGQUIT of a background job", SIGQUIT},
        {"SIGPIPE", SIGPIPE},
        {"SIGTSTP", SIGTSTP},
#if !defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer takes SIGSEGV for its own reports before main,
        // over the ignoring.
        {"SIGSEGV sent from outside", SIGSEGV},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VtermSession session({SHUNTCALC_BIN_DIR "/ignore_driver", std::to_string(c.sig), "--",
                              SHUNTCALC_BIN_DIR "/shuntcalc"},
                             25, 80, {"SHUNTCALC_ESC_DELAY=20"});
        ASSERT_TRUE(session.waitForText("Ом = "));
        session.send("0.001\r10\r50\r0\rcu");
        ASSERT_TRUE(session.waitForText("ESC"));
        session.settle(60);
        const std::vector<std::string> screen = session.rows();
        const std::size_t before = session.rawOutput().size();

        ASSERT_EQ(::kill(session.pid(), c.sig), 0);
        EXPECT_EQ(session.waitExit(300), std::nullopt) << "the signal ended the program";
        EXPECT_TRUE(rawMode(session)) << "the terminal was given back";
        EXPECT_EQ(session.rawOutput().find("\x1b[?1036l", before), std::string::npos) << "the terminal was given back";
        EXPECT_EQ(session.rows(), screen);

        session.send("\x1b");
        EXPECT_EQ(session.waitExit(), 0);
        EXPECT_FALSE(rawMode(session));
        EXPECT_TRUE(session.cursorVisible());
        EXPECT_NE(session.rawOutput().find("\x1b[?1036l", before), std::string::npos) << "given back at the end";
    }
}

}  // namespace
}  // namespace shuntcalc::testing
