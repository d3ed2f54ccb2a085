// The real terminal seam end to end: console_driver on a pseudo-terminal,
// its output seen through libvterm as a user's terminal would show it.
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/ends/charset.h"
#include "console/screen/cp866.h"
#include "console/numbers/number_format.h"
#include "support/vterm_session.h"

namespace shuntcalc::testing {
namespace {

const std::string kDriver = std::string(SHUNTCALC_BIN_DIR) + "/console_driver";

termios modesOf(const VtermSession& session) {
    termios modes{};
    ::tcgetattr(session.masterFd(), &modes);
    return modes;
}

bool rawMode(const VtermSession& session) {
    const termios modes = modesOf(session);
    return (modes.c_lflag & (ECHO | ICANON | ISIG)) == 0;
}

bool cookedMode(const VtermSession& session) {
    const termios modes = modesOf(session);
    return (modes.c_lflag & (ECHO | ICANON | ISIG)) == (ECHO | ICANON | ISIG) && (modes.c_iflag & ICRNL) != 0;
}

// Waits, without taking the program's output, until it has put the terminal
// into raw mode: it has then asked its question and waits for the answer,
// which the emulator gives only once its output is read.
bool waitForRawMode(const VtermSession& session) {
    for (int i = 0; i < 400; ++i) {
        if (rawMode(session)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// What the program wrote after the last appearance of `marker`.
std::string outputAfter(const VtermSession& session, std::string_view marker) {
    const std::string& raw = session.rawOutput();
    const auto at = raw.rfind(marker);
    return at == std::string::npos ? std::string() : raw.substr(at + marker.size());
}

bool usesAlternateScreen(const std::string& raw) {
    for (const char* mode : {"\x1b[?1049h", "\x1b[?1047h", "\x1b[?47h"})
        if (raw.find(mode) != std::string::npos) return true;
    return false;
}

// No cursor row: something else wrote to the terminal after the program (a
// sanitizer's report), so only the modes and the closing bytes are checked.
void expectTerminalGivenBack(const VtermSession& session, std::optional<int> cursorRow) {
    EXPECT_TRUE(session.cursorVisible());
    if (cursorRow) {
        EXPECT_EQ(session.cursorRow(), *cursorRow);
        EXPECT_EQ(session.cursorCol(), 1);
    }
    EXPECT_TRUE(cookedMode(session));
    const std::string tail = outputAfter(session, "\x1b[?25l");  // after the last time it hid the cursor
    EXPECT_NE(tail.find("\x1b[0m"), std::string::npos);
    EXPECT_NE(tail.find("\x1b[0 q"), std::string::npos);
    EXPECT_NE(tail.find("\x1b[?25h"), std::string::npos);
    EXPECT_NE(tail.find("\x1b[?1036l"), std::string::npos) << "Alt as Esc given back";
}

TEST(Console, ShowsTheScreenInItsColoursAndGivesTheTerminalBack) {
    VtermSession session({kDriver});
    ASSERT_TRUE(session.waitForText("протокол kitty")) << session.rawOutput();
    session.settle();

    EXPECT_EQ(session.row(1), trimmed("Сопpотивление шунта, Ом = " + utf8FromCp866(formatNumber(12.5f))));
    EXPECT_EQ(session.cell(2, 1).text, "☺");
    EXPECT_EQ(session.cell(2, 2).text, "←");
    EXPECT_EQ(session.row(3), "протокол kitty: 0");  // libvterm answers only the device attributes
    struct Colour {
        int row, col, fg, bg;
    };
    for (const Colour& c : {Colour{1, 1, 14, 1}, Colour{2, 1, 14, 1}, Colour{3, 1, 13, 1}, Colour{12, 40, 14, 1},
                            Colour{25, 80, 14, 1}}) {
        const CellView cell = session.cell(c.row, c.col);
        EXPECT_EQ(cell.bg, c.bg) << "row " << c.row << " col " << c.col;
        if (cell.text != " ") {
            EXPECT_EQ(cell.fg, c.fg) << "row " << c.row << " col " << c.col;
        }
    }
    EXPECT_FALSE(session.cursorVisible());
    EXPECT_TRUE(rawMode(session));
    EXPECT_FALSE(usesAlternateScreen(session.rawOutput()));
    EXPECT_EQ(session.rawOutput().find("\x1b[>"), std::string::npos) << "keyboard flags pushed without a kitty reply";
    EXPECT_NE(session.rawOutput().find("\x1b[?1036h"), std::string::npos) << "xterm asked for Alt as Esc";

    session.send("x");
    ASSERT_EQ(session.waitExit(), 0);
    EXPECT_EQ(session.row(4), "клавиша 120");
    EXPECT_EQ(session.row(1), trimmed("Сопpотивление шунта, Ом = " + utf8FromCp866(formatNumber(12.5f))))
        << "the screen stays as it was at the end";
    expectTerminalGivenBack(session, 5);
}

TEST(Console, SigtermGivesTheTerminalBackAndEndsBySigterm) {
    VtermSession session({kDriver});
    ASSERT_TRUE(session.waitForText("протокол kitty"));
    session.settle();
    ASSERT_EQ(::kill(session.pid(), SIGTERM), 0);
    EXPECT_EQ(session.waitExit(), -SIGTERM);
    EXPECT_EQ(session.row(3), "протокол kitty: 0");
    expectTerminalGivenBack(session, 4);
}

TEST(Console, EverySignalThatEndsTheProgramGivesTheTerminalBackFirst) {
    // Some of them leave a core file by default; the tests leave none.
    const rlimit noCore{0, 0};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &noCore), 0);
    struct Case {
        const char* what;
        int sig;
    };
    const Case cases[] = {
        {"SIGUSR1", SIGUSR1},     {"SIGUSR2", SIGUSR2}, {"SIGALRM", SIGALRM}, {"SIGVTALRM", SIGVTALRM},
        {"SIGPROF", SIGPROF},     {"SIGXCPU", SIGXCPU}, {"SIGXFSZ", SIGXFSZ}, {"SIGIO", SIGIO},
        {"SIGPWR", SIGPWR},       {"SIGSYS", SIGSYS},   {"SIGTRAP", SIGTRAP}, {"SIGQUIT", SIGQUIT},
        {"SIGRTMIN", SIGRTMIN},   {"SIGRTMAX", SIGRTMAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VtermSession session({kDriver});
        ASSERT_TRUE(session.waitForText("протокол kitty"));
        session.settle();
        ASSERT_EQ(::kill(session.pid(), c.sig), 0);
        EXPECT_EQ(session.waitExit(), -c.sig) << "it ends by the signal it got";
        EXPECT_EQ(session.row(3), "протокол kitty: 0");
        expectTerminalGivenBack(session, 4);
    }
}

TEST(Console, AJobStartedInTheBackgroundWaitsForTheForegroundThenTakesTheTerminal) {
    VtermSession session({kDriver, "bgjob"});
    // Asking for the terminal stops a background job before it has sent anything.
    ASSERT_TRUE(session.waitForText("[stopped]"));
    EXPECT_EQ(session.rawOutput().find('\x1b'), std::string::npos) << "written from the background";
    EXPECT_TRUE(cookedMode(session));

    session.send("\r");  // the shell's fg
    ASSERT_TRUE(session.waitForText("протокол kitty"));
    for (int i = 0; i < 100 && !rawMode(session); ++i) session.settle(10);
    EXPECT_TRUE(rawMode(session)) << "the terminal was left in the shell's modes";
    EXPECT_EQ(session.row(3), "протокол kitty: 0");
    EXPECT_FALSE(session.cursorVisible());

    session.send("x");  // one key, no Enter: raw mode
    EXPECT_EQ(session.waitExit(), 0);
    EXPECT_EQ(session.row(4), "клавиша 120");
    expectTerminalGivenBack(session, 5);
}

TEST(Console, ACrashGivesTheTerminalBackAndStillEndsAsACrash) {
    // A segmentation fault under AddressSanitizer ends with its report,
    // written below the screen once the terminal is back in its own modes.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kSegvEnd = 1;
    constexpr std::optional<int> kSegvCursorRow;
#else
    constexpr int kSegvEnd = -SIGSEGV;
    constexpr std::optional<int> kSegvCursorRow = 4;
#endif
    struct Case {
        const char* mode;
        int end;  // exit status, or the negated signal
        std::optional<int> cursorRow;
    };
    for (const Case& c : {Case{"abort", -SIGABRT, 4}, Case{"segv", kSegvEnd, kSegvCursorRow}}) {
        SCOPED_TRACE(c.mode);
        VtermSession session({kDriver, c.mode});
        ASSERT_TRUE(session.waitForText("протокол kitty"));
        session.settle();
        session.send("x");
        EXPECT_EQ(session.waitExit(), c.end);
        EXPECT_EQ(session.row(3), "протокол kitty: 0");
        expectTerminalGivenBack(session, c.cursorRow);
    }
}

TEST(Console, AStoppedJobGivesTheTerminalBackAndRedrawsWhenItGoesOn) {
    VtermSession session({kDriver, "job"});
    ASSERT_TRUE(session.waitForText("протокол kitty"));
    session.settle();
    const pid_t job = ::tcgetpgrp(session.masterFd());
    ASSERT_GT(job, 0);
    ASSERT_EQ(::kill(-job, SIGTSTP), 0);  // what the terminal's suspend key does in cooked mode
    ASSERT_TRUE(session.waitForText("[stopped]"));
    EXPECT_TRUE(cookedMode(session)) << "a stopped program leaves the shell a usable terminal";
    EXPECT_TRUE(session.cursorVisible());

    const std::size_t before = session.rawOutput().size();
    session.send("\r");  // the shell lets the job go on
    ASSERT_TRUE(session.waitForText("протокол kitty"));
    for (int i = 0; i < 100 && !rawMode(session); ++i) session.settle(10);
    EXPECT_TRUE(rawMode(session));
    session.settle();
    EXPECT_NE(session.rawOutput().find("\x1b[2J", before), std::string::npos) << "the screen is drawn anew";
    EXPECT_NE(session.rawOutput().find("\x1b[?1036h", before), std::string::npos) << "Alt as Esc asked for again";
    EXPECT_NE(session.rawOutput().rfind("\x1b[?1036l", before), std::string::npos) << "and given back while stopped";
    EXPECT_FALSE(session.waitForText("[stopped]", 10));
    EXPECT_FALSE(session.cursorVisible());

    session.send("x");
    EXPECT_EQ(session.waitExit(), 0);
    EXPECT_EQ(session.row(4), "клавиша 120");
    expectTerminalGivenBack(session, 5);
}

TEST(Console, AfterAStopFromOutsideTheTerminalIsTakenAgainAndTheScreenRedrawn) {
    struct Case {
        const char* what;
        int sig;
        bool cookedWhileStopped;
    };
    const Case cases[] = {
        {"SIGTSTP: the terminal is given back before the stop", SIGTSTP, true},
        {"SIGTTIN sent with kill: as SIGTSTP", SIGTTIN, true},
        {"SIGTTOU sent with kill: as SIGTSTP", SIGTTOU, true},
        // SIGSTOP cannot be caught: the terminal stays as the program had it
        // until SIGCONT.
        {"SIGSTOP: the terminal is taken again on SIGCONT", SIGSTOP, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VtermSession session({kDriver, "job"});
        ASSERT_TRUE(session.waitForText("протокол kitty"));
        session.settle();
        const std::vector<std::string> screen = session.rows();
        const pid_t job = ::tcgetpgrp(session.masterFd());
        ASSERT_GT(job, 0);
        ASSERT_EQ(::kill(-job, c.sig), 0);
        ASSERT_TRUE(session.waitForText("[stopped]"));
        EXPECT_EQ(cookedMode(session), c.cookedWhileStopped);

        // Meanwhile the shell has the terminal: its own modes, its own
        // output over the whole screen.
        termios shellModes = modesOf(session);
        shellModes.c_lflag |= ECHO | ICANON | ISIG | IEXTEN;
        shellModes.c_iflag |= ICRNL;
        ASSERT_EQ(::tcsetattr(session.masterFd(), TCSANOW, &shellModes), 0);
        session.wipeScreen();
        const std::size_t before = session.rawOutput().size();
        session.send("\r");  // the shell lets the job go on

        ASSERT_TRUE(session.waitForText("протокол kitty"));
        for (int i = 0; i < 100 && !rawMode(session); ++i) session.settle(10);
        EXPECT_TRUE(rawMode(session));
        session.settle();
        EXPECT_EQ(session.rows(), screen) << "the whole screen is drawn again";
        EXPECT_NE(session.rawOutput().find("\x1b[?1036h", before), std::string::npos) << "Alt as Esc asked for again";
        EXPECT_FALSE(session.cursorVisible());

        session.send("x");
        EXPECT_EQ(session.waitExit(), 0);
        EXPECT_EQ(session.row(4), "клавиша 120");
        expectTerminalGivenBack(session, 5);
    }
}

TEST(Console, ASuspendThatCannotStopTheProgramLeavesTheTerminalTaken) {
    // Started on its own terminal, the driver's process group has no shell
    // to stop it for: the kernel drops the stop, and no SIGCONT follows.
    VtermSession session({kDriver});
    ASSERT_TRUE(session.waitForText("протокол kitty"));
    session.settle();
    const std::vector<std::string> screen = session.rows();
    const std::size_t before = session.rawOutput().size();
    ASSERT_EQ(::kill(session.pid(), SIGTSTP), 0);
    EXPECT_EQ(session.waitExit(300), std::nullopt);
    EXPECT_TRUE(rawMode(session));
    EXPECT_NE(session.rawOutput().find("\x1b[?1036h", before), std::string::npos) << "Alt as Esc asked for again";
    EXPECT_EQ(session.rows(), screen);
    session.send("x");
    EXPECT_EQ(session.waitExit(), 0);
    expectTerminalGivenBack(session, 5);
}

TEST(Console, TheKittyReplyAndKeysTypedAheadAreToldApart) {
    struct Case {
        const char* typedAhead;  // bytes waiting before the emulator answers
        const char* flagsRow;
        const char* keyRow;
        bool pushed;
    };
    const Case cases[] = {
        {"y\x1b[?0u", "протокол kitty: 1", "клавиша 121", true},
        {"z", "протокол kitty: 0", "клавиша 122", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flagsRow);
        VtermSession session({kDriver});
        ASSERT_TRUE(waitForRawMode(session));
        session.send(c.typedAhead);
        ASSERT_TRUE(session.waitForText(c.flagsRow));
        ASSERT_EQ(session.waitExit(), 0) << "the key typed ahead ends the wait";
        EXPECT_EQ(session.row(4), c.keyRow);
        const std::string& raw = session.rawOutput();
        EXPECT_EQ(raw.find("\x1b[>31u") != std::string::npos, c.pushed);
        EXPECT_EQ(outputAfter(session, "клавиша").find("\x1b[<u") != std::string::npos, c.pushed)
            << "the flags pushed are popped at the end";
        expectTerminalGivenBack(session, 5);
    }
}

TEST(Console, A24RowWindowShowsRows1To24AndNeverScrolls) {
    VtermSession session({kDriver, "fill"}, 24, 80);
    ASSERT_TRUE(session.waitForText("строка 24"));
    session.settle();
    for (int row : {1, 2, 23, 24}) EXPECT_EQ(session.row(row), "строка " + std::to_string(row));
    EXPECT_EQ(session.cell(24, 80).bg, 1);
    session.send("q");
    EXPECT_EQ(session.waitExit(), 0);
    EXPECT_EQ(session.row(1), "строка 1");
}

TEST(Console, ATooSmallWindowShowsANoticeUntilItGrows) {
    VtermSession session({kDriver}, 20, 60);
    ASSERT_TRUE(session.waitForText("needs a window of at least 80x24"));
    session.settle();
    EXPECT_FALSE(session.waitForText("Сопpотивление", 100));

    session.resize(25, 80);
    ASSERT_TRUE(session.waitForText("протокол kitty: 0"));
    session.settle();
    EXPECT_EQ(session.row(1), trimmed("Сопpотивление шунта, Ом = " + utf8FromCp866(formatNumber(12.5f))));
    EXPECT_FALSE(session.waitForText("needs a window", 10));
    EXPECT_EQ(session.cell(1, 1).fg, 14);
    EXPECT_EQ(session.cell(25, 80).bg, 1);

    session.send("x");
    EXPECT_EQ(session.waitExit(), 0);
    EXPECT_EQ(session.row(4), "клавиша 120");
}

TEST(Console, AWindowResizedWhileTheProgramStartsIsMeasuredAgain) {
    // The program is waiting for the terminal's answer to its start-up
    // question (the emulator gives it only once the output is read): a
    // resize now comes before any key wait could notice it.
    VtermSession session({kDriver}, 20, 60);
    ASSERT_TRUE(waitForRawMode(session));
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(::ioctl(session.masterFd(), TIOCSWINSZ, &size), 0);
    session.resize(25, 80);  // the emulator follows; the size is the same, so no second signal
    ASSERT_TRUE(session.waitForText("протокол kitty: 0", 2000)) << session.rawOutput();
    EXPECT_FALSE(session.waitForText("needs a window", 10));
    EXPECT_EQ(session.row(1), trimmed("Сопpотивление шунта, Ом = " + utf8FromCp866(formatNumber(12.5f))));
    session.send("x");
    EXPECT_EQ(session.waitExit(), 0);
}

TEST(Console, AKoi8rTerminalGetsKoi8rBytesAndItsKeysAreRead) {
    // No KOI8-R locale is installed on a typical build machine; the locale's
    // name alone tells the program what the terminal speaks.
    VtermSession session({kDriver}, 25, 80, {"LANG=ru_RU.KOI8-R"});
    Charset koi8("KOI8-R");
    const auto glyphs = glyphBytes(koi8);
    auto koi8Of = [&](std::string_view utf8) {
        std::string bytes;
        for (char c : cp866(utf8)) bytes += glyphs[static_cast<unsigned char>(c)];
        return bytes;
    };
    auto waitForBytes = [&](const std::string& bytes) {
        for (int i = 0; i < 50 && session.rawOutput().find(bytes) == std::string::npos; ++i) session.settle(20);
        return session.rawOutput().find(bytes) != std::string::npos;
    };
    ASSERT_TRUE(waitForBytes(koi8Of("протокол kitty: 0")));
    EXPECT_TRUE(waitForBytes(koi8Of("Сопpотивление шунта")));
    EXPECT_EQ(session.rawOutput().find("шунта"), std::string::npos) << "UTF-8 went to a KOI8-R terminal";

    session.send("\xC6");  // ф typed on the KOI8-R terminal; code page 866 holds it as 228
    ASSERT_EQ(session.waitExit(), 0);
    EXPECT_NE(session.rawOutput().find(koi8Of("клавиша 228")), std::string::npos);
}

}  // namespace
}  // namespace shuntcalc::testing
