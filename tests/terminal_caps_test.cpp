// What the program concludes about a terminal from its terminfo entry and
// the environment.
#include "console/ends/terminal_caps.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// libtinfo keeps its list of folders to search and makes a new one when
// $TERMINFO has changed, which a test below does on purpose; the old list is
// never freed. That is the library's memory, not the program's: the leak
// checker of the sanitizer build is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:_nc_first_db\n"; }

namespace shuntcalc {
namespace {

constexpr TerminfoEntry kUnknown{};
constexpr TerminfoEntry kWithBce{true, true, true};
constexpr TerminfoEntry kWithoutBce{true, false, true};
constexpr TerminfoEntry kNoCursorAddressing{true, false, false};

TEST(TerminalCaps, BceOnlyWhereTheEntrySaysSo) {
    EXPECT_TRUE(chooseTerminalCaps(kWithBce, nullptr, nullptr).erasesInColour);
    EXPECT_FALSE(chooseTerminalCaps(kWithoutBce, nullptr, nullptr).erasesInColour);
    EXPECT_FALSE(chooseTerminalCaps(kUnknown, nullptr, nullptr).erasesInColour);
}

TEST(TerminalCaps, TwentyFourBitColoursWhenAnnouncedOrAskedFor) {
    struct Case {
        const char* colorterm;
        const char* colorsOverride;
        ColourDepth expected;
        const char* noColor = nullptr;
    };
    const Case cases[] = {
        {nullptr, nullptr, ColourDepth::Palette16},
        {"truecolor", nullptr, ColourDepth::Rgb24},
        {"24bit", nullptr, ColourDepth::Rgb24},
        {"", nullptr, ColourDepth::Palette16},
        {"1", nullptr, ColourDepth::Palette16},
        {"TRUECOLOR", nullptr, ColourDepth::Palette16},
        {"truecolor", "16", ColourDepth::Palette16},
        {nullptr, "24bit", ColourDepth::Rgb24},
        {"24bit", "16", ColourDepth::Palette16},
        {"truecolor", "256", ColourDepth::Rgb24},  // not an override: COLORTERM decides
        {nullptr, "", ColourDepth::Palette16},
        // NO_COLOR, set and not empty whatever its value, takes the colours
        // away; the program's own setting still decides.
        {nullptr, nullptr, ColourDepth::None, "1"},
        {"truecolor", nullptr, ColourDepth::None, "0"},
        {nullptr, nullptr, ColourDepth::Palette16, ""},
        {"truecolor", nullptr, ColourDepth::Rgb24, ""},
        {nullptr, "16", ColourDepth::Palette16, "1"},
        {nullptr, "24bit", ColourDepth::Rgb24, "yes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseTerminalCaps(kWithBce, c.colorterm, c.colorsOverride, c.noColor).colours, c.expected)
            << "COLORTERM=" << (c.colorterm ? c.colorterm : "(unset)")
            << " SHUNTCALC_COLORS=" << (c.colorsOverride ? c.colorsOverride : "(unset)")
            << " NO_COLOR=" << (c.noColor ? c.noColor : "(unset)");
    }
}

TEST(TerminalCaps, OnlyATerminalKnownToBeUnableToPlaceItsCursorIsRefused) {
    EXPECT_FALSE(canPositionCursor("dumb", kUnknown)) << "refused by name, also without terminfo";
    EXPECT_FALSE(canPositionCursor("dumb", kNoCursorAddressing));
    EXPECT_FALSE(canPositionCursor("glasstty", kNoCursorAddressing));
    EXPECT_TRUE(canPositionCursor("xterm-256color", kWithBce));
    EXPECT_TRUE(canPositionCursor("no-such-terminal", kUnknown));
    EXPECT_TRUE(canPositionCursor("", kUnknown)) << "no TERM at all";
}

// What readTerminfo answers for a terminal name.
struct EntryCase {
    const char* term;
    TerminfoEntry expected;
};

template <std::size_t N>
void expectEntries(const EntryCase (&cases)[N]) {
    for (const EntryCase& c : cases) {
        const TerminfoEntry entry = readTerminfo(c.term);
        EXPECT_EQ(entry.found, c.expected.found) << c.term;
        EXPECT_EQ(entry.backgroundColourErase, c.expected.backgroundColourErase) << c.term;
        EXPECT_EQ(entry.cursorAddressing, c.expected.cursorAddressing) << c.term;
    }
}

TEST(Terminfo, TheEntriesOfCommonTerminals) {
    if (!terminfoAvailable()) GTEST_SKIP() << "built without libtinfo";
    // Debian's ncurses-base, on every system, has these.
    const EntryCase cases[] = {
        {"xterm-256color", {true, true, true}},
        {"screen", {true, false, true}},
        {"linux", {true, true, true}},
        {"dumb", {true, false, false}},
        {"no-such-terminal", {false, false, false}},
        {"", {false, false, false}},
    };
    expectEntries(cases);
}

// Entries compiled by tic into a folder of their own, named by $TERMINFO
// for as long as the fixture lives.
class CompiledEntries {
public:
    explicit CompiledEntries(const std::string& source)
        : dir_(std::filesystem::temp_directory_path() / ("shuntcalc-terminfo-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        const std::filesystem::path file = dir_ / "entries.src";
        std::ofstream(file) << source;
        const std::string command = "tic -o '" + dir_.string() + "' '" + file.string() + "' 2>/dev/null";
        compiled_ = std::system(command.c_str()) == 0;
        ::setenv("TERMINFO", dir_.c_str(), 1);
    }
    ~CompiledEntries() {
        ::unsetenv("TERMINFO");
        std::filesystem::remove_all(dir_);
    }
    CompiledEntries(const CompiledEntries&) = delete;
    CompiledEntries& operator=(const CompiledEntries&) = delete;

    bool compiled() const { return compiled_; }

private:
    std::filesystem::path dir_;
    bool compiled_ = false;
};

TEST(Terminfo, EntriesCompiledForTheCorners) {
    if (!terminfoAvailable()) GTEST_SKIP() << "built without libtinfo";
    CompiledEntries entries(
        "sc-full|bce and cup,\n"
        "\tam, bce, cols#80, lines#25, clear=\\E[H\\E[2J, cup=\\E[%i%p1%d;%p2%dH, cud1=\\n, home=\\E[H,\n"
        "sc-nobce|cup without bce,\n"
        "\tcols#80, lines#25, cup=\\E[%i%p1%d;%p2%dH,\n"
        "sc-nocup|bce without cup,\n"
        "\tbce, cols#80, cud1=\\n,\n"
        "sc-cancelled|bce and cup cancelled from an entry that has them,\n"
        "\tbce@, cup@, use=sc-full,\n"
        "sc-wide|numbers too large for 16 bits,\n"
        "\tbce, colors#0x1000000, pairs#0x10000, use=sc-full,\n"
        "sc-generic|a generic line type that could address its cursor,\n"
        "\tgn, bce, clear=\\E[H\\E[2J, cup=\\E[%i%p1%d;%p2%dH,\n"
        "sc-hardcopy|a printing terminal that could address,\n"
        "\thc, bce, cup=\\E[%i%p1%d;%p2%dH,\n");
    ASSERT_TRUE(entries.compiled()) << "tic (ncurses-bin) could not compile the test entries";
    // A generic line type and a printing terminal are no terminals to draw
    // on: they count as having no entry, whatever capabilities they list.
    const EntryCase cases[] = {
        {"sc-full", {true, true, true}},
        {"sc-nobce", {true, false, true}},
        {"sc-nocup", {true, true, false}},
        {"sc-cancelled", {true, false, false}},
        {"sc-wide", {true, true, true}},
        {"sc-generic", {false, false, false}},
        {"sc-hardcopy", {false, false, false}},
        {"sc-missing", {false, false, false}},
    };
    expectEntries(cases);
}

}  // namespace
}  // namespace shuntcalc
