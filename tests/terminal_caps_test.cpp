// What the program concludes about a terminal from its terminfo entry and
// the environment.
#include "console/ends/terminal_caps.h"

#include <gtest/gtest.h>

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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseTerminalCaps(kWithBce, c.colorterm, c.colorsOverride).colours, c.expected)
            << "COLORTERM=" << (c.colorterm ? c.colorterm : "(unset)")
            << " SHUNTCALC_COLORS=" << (c.colorsOverride ? c.colorsOverride : "(unset)");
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

TEST(Terminfo, TheEntriesOfCommonTerminals) {
    if (!terminfoAvailable()) GTEST_SKIP() << "built without libtinfo";
    // Debian's ncurses-base, on every system, has these.
    struct Case {
        const char* term;
        TerminfoEntry expected;
    };
    const Case cases[] = {
        {"xterm-256color", {true, true, true}},
        {"screen", {true, false, true}},
        {"linux", {true, true, true}},
        {"dumb", {true, false, false}},
        {"no-such-terminal", {false, false, false}},
        {"", {false, false, false}},
    };
    for (const Case& c : cases) {
        const TerminfoEntry entry = readTerminfo(c.term);
        EXPECT_EQ(entry.found, c.expected.found) << c.term;
        EXPECT_EQ(entry.backgroundColourErase, c.expected.backgroundColourErase) << c.term;
        EXPECT_EQ(entry.cursorAddressing, c.expected.cursorAddressing) << c.term;
    }
}

}  // namespace
}  // namespace shuntcalc
