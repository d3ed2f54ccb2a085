// What the real shuntcalc learns about its terminal, seen through a terminal
// emulator: blank cells blue on a terminal without background-colour erase,
// the PC's own colours where 24-bit colour is announced, and a clear refusal
// where the cursor cannot be placed at all.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/ends/terminal_caps.h"
#include "support/vterm_session.h"

namespace shuntcalc {
namespace {

using testing::CellView;
using testing::VtermSession;

const std::string kShuntcalc = std::string(SHUNTCALC_BIN_DIR) + "/shuntcalc";

constexpr int kBlue = 0x0000AA;
constexpr int kYellow = 0xFFFF55;
constexpr int kLightMagenta = 0xFF55FF;
constexpr int kLightCyan = 0x55FFFF;

class TerminalCapsE2E : public ::testing::Test {
protected:
    void start(std::vector<std::string> env, bool erasesInColour = true) {
        env.push_back("SHUNTCALC_ESC_DELAY=20");
        session = std::make_unique<VtermSession>(std::vector<std::string>{kShuntcalc}, 25, 80, env, erasesInColour);
        ASSERT_TRUE(session->waitForText("Ом = ")) << dump();
    }
    // The start-up answers, up to the first results and the menu.
    void reachResults() {
        for (const char* answer : {"0.001", "10", "50", "0"}) {
            session->send(std::string(answer) + "\r");
            session->settle(30);
        }
        ASSERT_TRUE(session->waitForText("(pr)")) << dump();
        session->send("cu");
        awaitMenu();
    }
    void awaitMenu() {
        ASSERT_TRUE(session->waitForText("ESC")) << dump();
        session->settle(30);
    }
    // Changes the current, as a user would: the code, then a number.
    void changeTheCurrent() {
        for (char key : std::string("ih")) {
            session->send(std::string(1, key));
            session->settle(40);
        }
        ASSERT_TRUE(session->waitForText("шунт, А =")) << dump();
        session->send("20\r");
        awaitMenu();
    }
    // Every one of the 25 x 80 cells has the working blue background:
    // `pc` as a palette colour, or `rgb` as a 24-bit one.
    void expectEveryCellBlue(const std::string& when, bool rgb = false) {
        int wrong = 0;
        for (int row = 1; row <= 25 && wrong < 5; ++row) {
            for (int col = 1; col <= 80 && wrong < 5; ++col) {
                const CellView cell = session->cell(row, col);
                const bool blue = rgb ? cell.bgRgb == kBlue : cell.bgRgb == -1 && cell.bg == 1;
                if (blue) continue;
                ++wrong;
                ADD_FAILURE() << when << ": row " << row << " col " << col << " \"" << cell.text << "\" bg " << cell.bg
                              << " rgb " << std::hex << cell.bgRgb;
            }
        }
    }
    std::string dump() const {
        std::string out = "\n";
        for (const auto& r : session->rows()) out += "|" + r + "\n";
        return out;
    }
    std::unique_ptr<VtermSession> session;
};

TEST_F(TerminalCapsE2E, WithoutBceEveryBlankCellIsBlue) {
    // TERM=screen: GNU screen's entry, which has no bce; an unknown terminal
    // gets the same care. The emulator erases in the default background.
    for (const char* term : {"TERM=screen", "TERM=no-such-terminal"}) {
        SCOPED_TRACE(term);
        start({term}, false);
        expectEveryCellBlue("start-up");
        reachResults();
        expectEveryCellBlue("results");
        changeTheCurrent();
        expectEveryCellBlue("results after a change");
        session->send("\x1b");
        EXPECT_EQ(session->waitExit(), 0);
    }
}

// A private GNU screen: its own socket directory and settings, and the
// session ended and the directory removed whatever the test's outcome
// (killing the front end alone would leave the session running detached).
struct ScreenSession {
    ScreenSession() {
        std::filesystem::create_directories(dir);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        std::ofstream(dir / "screenrc") << "startup_message off\n";
    }
    ~ScreenSession() {
        const std::string quit = "SCREENDIR='" + dir.string() + "' screen -S shuntcalc-test -X quit > /dev/null 2>&1";
        [[maybe_unused]] int ignored = std::system(quit.c_str());
        std::filesystem::remove_all(dir);
    }
    // The shell command that starts the program inside it.
    std::string command(const std::string& program) const {
        return "SCREENDIR='" + dir.string() + "' exec screen -q -c '" + (dir / "screenrc").string() +
               "' -S shuntcalc-test '" + program + "'";
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("shuntcalc-screen-" + std::to_string(::getpid()));
};

TEST_F(TerminalCapsE2E, InsideGnuScreenEveryBlankCellIsBlue) {
    // The terminal where the fault was seen: GNU screen with its default
    // settings (no bce, TERM=screen inside), shown in the emulator.
    if (std::system("command -v screen > /dev/null 2>&1") != 0) GTEST_SKIP() << "GNU screen is not installed";
    ScreenSession screen;
    session = std::make_unique<VtermSession>(std::vector<std::string>{"/bin/sh", "-c", screen.command(kShuntcalc)},
                                             25, 80, std::vector<std::string>{"SHUNTCALC_ESC_DELAY=20"});
    ASSERT_TRUE(session->waitForText("Ом = ")) << dump();
    reachResults();
    expectEveryCellBlue("results in GNU screen");
    changeTheCurrent();
    expectEveryCellBlue("results after a change, in GNU screen");
    session->send("\x1b");
    EXPECT_EQ(session->waitExit(), 0);
}

TEST_F(TerminalCapsE2E, WithBceBlankRunsAreErased) {
    if (!terminfoAvailable()) GTEST_SKIP() << "built without libtinfo: bce is never assumed";
    start({"TERM=xterm-256color"}, true);
    reachResults();
    expectEveryCellBlue("results");
    // The start-up rows that the results leave empty are erased to their end.
    EXPECT_NE(session->rawOutput().find("\x1b[K"), std::string::npos);
    changeTheCurrent();
    expectEveryCellBlue("results after a change");
    session->send("\x1b");
    EXPECT_EQ(session->waitExit(), 0);
}

TEST_F(TerminalCapsE2E, TwentyFourBitColoursWhereTheTerminalAnnouncesThem) {
    start({"COLORTERM=truecolor"});
    reachResults();
    expectEveryCellBlue("results", true);
    EXPECT_EQ(session->cell(2, 2).fgRgb, kYellow);
    EXPECT_EQ(session->cell(11, 1).fgRgb, kLightMagenta);  // the menu's rule
    EXPECT_EQ(session->cell(12, 2).fgRgb, kLightCyan);     // its title
    session->send("\x1b");
    EXPECT_EQ(session->waitExit(), 0);
}

TEST_F(TerminalCapsE2E, TheColourChoiceFollowsColortermAndTheOverride) {
    struct Case {
        std::vector<std::string> env;
        bool rgb;
    };
    const Case cases[] = {
        {{}, false},
        {{"COLORTERM=truecolor"}, true},
        {{"COLORTERM=24bit"}, true},
        {{"COLORTERM=yes"}, false},
        {{"COLORTERM=truecolor", "SHUNTCALC_COLORS=16"}, false},
        {{"SHUNTCALC_COLORS=24bit"}, true},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const std::string& v : c.env) what += v + " ";
        SCOPED_TRACE(what);
        start(c.env);
        // The first prompt: yellow on blue.
        const CellView cell = session->cell(1, 2);
        if (c.rgb) {
            EXPECT_EQ(cell.fgRgb, kYellow);
            EXPECT_EQ(cell.bgRgb, kBlue);
        } else {
            EXPECT_EQ(cell.fgRgb, -1);
            EXPECT_EQ(cell.fg, 14);
            EXPECT_EQ(cell.bg, 1);
        }
    }
}

// The colour parameters of every SGR sequence in the bytes: 30-49 and
// 90-107, with the 24-bit and 256-colour forms' own numbers taken in.
std::vector<std::string> colourParameters(const std::string& bytes) {
    std::vector<std::string> found;
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
        const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || bytes[end] != 'm') continue;
        const std::string params = bytes.substr(at + 2, end - at - 2);
        std::size_t from = 0;
        while (from <= params.size()) {
            const std::size_t semi = std::min(params.find(';', from), params.size());
            const int n = std::atoi(params.substr(from, semi - from).c_str());
            if ((n >= 30 && n <= 49) || (n >= 90 && n <= 107)) found.push_back(params);
            from = semi + 1;
        }
    }
    return found;
}

TEST_F(TerminalCapsE2E, NoColorDrawsTheSameScreensInTheTerminalsOwnColours) {
    start({});
    reachResults();
    const std::vector<std::string> coloured = session->rows();
    session->send("\x1b");
    EXPECT_EQ(session->waitExit(), 0);

    for (const char* setting : {"NO_COLOR=1", "NO_COLOR=0"}) {
        SCOPED_TRACE(setting);
        start({setting, "COLORTERM=truecolor"});
        reachResults();
        EXPECT_EQ(session->rows(), coloured) << dump();
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col) {
                const CellView cell = session->cell(row, col);
                ASSERT_TRUE(cell.fg == 7 && cell.bg == 0 && cell.fgRgb == -1 && cell.bgRgb == -1)
                    << "row " << row << " col " << col << " fg " << cell.fg << " bg " << cell.bg;
            }
        EXPECT_EQ(colourParameters(session->rawOutput()), std::vector<std::string>{});
        session->send("\x1b");
        EXPECT_EQ(session->waitExit(), 0);
    }
    // Set but empty, it asks for nothing.
    start({"NO_COLOR="});
    EXPECT_EQ(session->cell(1, 2).bg, 1);
}

TEST_F(TerminalCapsE2E, NoTermAtAllIsDrawnAsAnUnknownTerminal) {
    // A stripped environment (env -i, some service managers) inside an
    // ordinary terminal: drawn as before, blanks written out.
    start({"TERM"}, false);
    expectEveryCellBlue("start-up");
    EXPECT_EQ(session->cell(1, 2).fg, 14);
}

// A terminfo entry that cannot place the cursor, compiled into a directory
// of its own.
std::string terminfoWithoutCursorAddressing() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("shuntcalc-terminfo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path source = dir / "nocup.src";
    std::ofstream(source) << "nocup|a glass teletype that cannot address its cursor,\n"
                             "\tam, cols#80, lines#24, bel=^G, cr=\\r, cud1=\\n, ind=\\n,\n";
    const std::string command = "tic -o '" + dir.string() + "' '" + source.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    return dir.string();
}

TEST(TerminalRefusal, ATerminalThatCannotPlaceItsCursorGetsOneLineAndStatus1) {
    std::vector<std::vector<std::string>> envs = {{"TERM=dumb"}};
    std::string dir;
    if (terminfoAvailable()) {
        dir = terminfoWithoutCursorAddressing();
        ASSERT_FALSE(dir.empty()) << "tic (ncurses-bin) could not compile the test entry";
        envs.push_back({"TERM=nocup", "TERMINFO=" + dir});
    }
    for (const auto& env : envs) {
        SCOPED_TRACE(env.front());
        VtermSession session({kShuntcalc}, 25, 80, env);
        EXPECT_EQ(session.waitExit(), 1);
        // Nothing else reached the terminal: no query, no colour, no clear.
        EXPECT_EQ(session.rawOutput(), std::string(kNeedsCursorMessage) + "\r\n");
    }
    if (!dir.empty()) std::filesystem::remove_all(dir);
}

TEST(TerminalRefusal, ADumbTerminalCanStillPipeTheScreens) {
    // A name of this process's own: another user's run, or another build's,
    // may have left the same file behind or be writing it now.
    const std::string out = ::testing::TempDir() + "dumb-screens-" + std::to_string(::getpid()) + ".txt";
    const std::string command = "printf '0.001\\r10\\r50\\r0\\rcu\\033' | TERM=dumb '" + kShuntcalc + "' > '" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(".892"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    std::remove(out.c_str());
}

}  // namespace
}  // namespace shuntcalc
