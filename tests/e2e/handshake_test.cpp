// The start-up question about the kitty keyboard protocol, answered with
// the terminal's replies and keys typed ahead arriving in one read: only a
// flags reply before the device-attributes reply is the terminal's own.
#include <termios.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/vterm_session.h"

namespace shuntcalc::testing {
namespace {

const std::string kDriver = std::string(SHUNTCALC_BIN_DIR) + "/console_driver";

bool rawMode(const VtermSession& session) {
    termios modes{};
    ::tcgetattr(session.masterFd(), &modes);
    return (modes.c_lflag & (ECHO | ICANON | ISIG)) == 0;
}

// Raw mode is on before the question goes out, and the emulator answers only
// once the program's output is read: until then the program waits for the
// bytes the test gives it.
bool waitForRawMode(const VtermSession& session) {
    for (int i = 0; i < 400; ++i) {
        if (rawMode(session)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(Handshake, OnlyAFlagsReplyBeforeTheDeviceAttributesCounts) {
    struct Case {
        const char* what;
        const char* input;  // written at once: the program takes it in one read
        const char* flagsRow;
        bool pushed;
    };
    const Case cases[] = {
        {"flags after the attributes are typed ahead", "\x1b[?62;22c\x1b[?1uz", "протокол kitty: 0", false},
        {"flags before the attributes are the terminal's", "\x1b[?1u\x1b[?62;22cz", "протокол kitty: 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VtermSession session({kDriver});
        ASSERT_TRUE(waitForRawMode(session));
        session.send(c.input);
        ASSERT_TRUE(session.waitForText(c.flagsRow)) << session.rawOutput();
        // The driver reads one key: the z that came after the replies.
        ASSERT_EQ(session.waitExit(), 0);
        EXPECT_EQ(session.row(4), "клавиша 122");
        EXPECT_EQ(session.rawOutput().find("\x1b[>31u") != std::string::npos, c.pushed);
    }
}

}  // namespace
}  // namespace shuntcalc::testing
