// A signal that comes while the terminal is slow to take a frame: the frame
// is ended before the terminal is given back, so the screen shows it whole
// and no character or control sequence is cut by the hand-back's bytes.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "support/process_state.h"
#include "support/vterm_session.h"

namespace shuntcalc::testing {
namespace {

using std::chrono::milliseconds;

// The driver only ever sleeps when the terminal takes no more of its output.
bool waitUntilStuck(pid_t pid) {
    std::this_thread::sleep_for(milliseconds(400));  // past the start-up question's wait
    int asleep = 0;
    for (int i = 0; i < 400 && asleep < 10; ++i) {
        asleep = processState(pid) == 'S' ? asleep + 1 : 0;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return asleep >= 10;
}

bool validUtf8(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// The hand-back's bytes, whole, after the frame: colours, cursor shape and
// wrap reset, the cursor shown and put at the start of a fresh line. (The
// cursor's column on the screen cannot tell: the terminal's answer to the
// start-up question, which the test reads late, is echoed once the program
// has given the terminal back.)
bool handedBackWhole(const std::string& raw) {
    static const std::regex kHandBack("\x1b\\[0m\x1b\\[0 q\x1b\\[\\?7h\x1b\\[\\?25h\x1b\\[[0-9]*H\r*\n");
    return std::regex_search(raw, kHandBack);
}

TEST(CutFrame, TheFrameIsEndedBeforeTheHandBack) {
    // Where the frame is cut differs from run to run. No run may ever cut a
    // character. Finishing the frame and the hand-back are bounded in time:
    // on a loaded machine the test's own reading can be too slow for them
    // (the program then ends the frame early, or skips the hand-back, by
    // design), so those are asked of three runs out of six at most.
    constexpr int kRuns = 6;
    int whole = 0;
    for (int run = 0; run < kRuns && whole < 3; ++run) {
        SCOPED_TRACE(run);
        VtermSession session({SHUNTCALC_BIN_DIR "/flood_driver"});
        ASSERT_TRUE(waitUntilStuck(session.pid()));
        ASSERT_EQ(::kill(session.pid(), SIGTERM), 0);
        ASSERT_EQ(session.waitExit(), -SIGTERM);  // reads the terminal from now on

        ASSERT_TRUE(validUtf8(session.rawOutput())) << "a character was cut";
        const std::string letter = session.cell(1, 1).text;
        ASSERT_NE(letter, " ");
        int others = 0;
        for (int row = 1; row <= 24; ++row)
            for (int col = 1; col <= 80; ++col) others += session.cell(row, col).text != letter;
        if (others == 0 && handedBackWhole(session.rawOutput()) && session.cursorVisible()) ++whole;
    }
    EXPECT_GE(whole, 3) << "the last frame was not drawn whole, or the terminal not handed back, in enough runs";
}

}  // namespace
}  // namespace shuntcalc::testing
