// The terminal's charset from the locale variables, the glyph bytes sent for
// every code-page-866 byte in the charsets a Russian user's terminal may
// speak, and keyboard bytes back to UTF-8.
#include "console/ends/charset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "console/screen/cp866.h"

namespace shuntcalc {
namespace {

class LocaleVariables : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i]) ::setenv(kNames[i], saved_[i]->c_str(), 1);
            else ::unsetenv(kNames[i]);
        }
    }
    static constexpr const char* kNames[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(LocaleVariables, CharsetComesFromTheFirstSetVariable) {
    struct Case {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        const char* expected;
    };
    // ru_RU.KOI8-R and the others are not installed here: the name alone must tell.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "UTF-8"},
        {nullptr, nullptr, "C", "UTF-8"},
        {"POSIX", nullptr, "ru_RU.KOI8-R", "UTF-8"},
        {nullptr, nullptr, "C.UTF-8", "UTF-8"},
        {nullptr, nullptr, "ru_RU.KOI8-R", "KOI8-R"},
        {nullptr, "ru_RU.CP866", "C.UTF-8", "CP866"},
        {nullptr, "sr_RS.ISO-8859-5@latin", nullptr, "ISO-8859-5"},
        {"ru_RU.KOI8-R", "C.UTF-8", "C.UTF-8", "KOI8-R"},
        {nullptr, nullptr, "ru_RU", "UTF-8"},
        // What the command line's text then refuses, by the name alone too.
        {"x.UTF-16", nullptr, "C.UTF-8", "UTF-16"},
        {nullptr, "xx_XX.IBM037", nullptr, "IBM037"},
    };
    for (const Case& c : cases) {
        for (const char* name : kNames) ::unsetenv(name);
        if (c.lcAll) ::setenv("LC_ALL", c.lcAll, 1);
        if (c.lcCtype) ::setenv("LC_CTYPE", c.lcCtype, 1);
        if (c.lang) ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(localeCharsetName(), c.expected)
            << "LC_ALL=" << (c.lcAll ? c.lcAll : "") << " LC_CTYPE=" << (c.lcCtype ? c.lcCtype : "")
            << " LANG=" << (c.lang ? c.lang : "");
    }
}

TEST(GlyphBytes, EachCharsetGetsItsOwnBytesAndQuestionMarksForWhatItLacks) {
    struct Case {
        const char* charset;
        unsigned char byte;
        std::string expected;
    };
    // The same for a terminal and for text: nothing here is a C1 byte.
    const Case cases[] = {
        {"UTF-8", 0x80, "\xD0\x90"},          // А
        {"UTF-8", 0x01, "\xE2\x98\xBA"},      // ☺
        {"UTF-8", 0x1B, "\xE2\x86\x90"},      // ←
        {"UTF-8", 0xC4, "\xE2\x94\x80"},      // ─
        {"UTF-8", 0x7F, "\xE2\x8C\x82"},      // ⌂
        {"KOI8-R", 0x80, "\xE1"},
        {"KOI8-R", 0x8E, "\xEF"},             // О
        {"KOI8-R", 0xAC, "\xCD"},             // м
        {"KOI8-R", 0xCD, "\xA0"},             // ═ lies above the C1 range
        {"KOI8-R", 0x01, "?"},
        {"KOI8-R", 0xF2, "?"},                // Є is Ukrainian, not in KOI8-R
        {"ISO-8859-5", 0x80, "\xB0"},
        {"ISO-8859-5", 0xE4, "\xE4"},         // ф
        {"ISO-8859-5", 0xC4, "?"},            // no box drawing at all
        {"CP866", 0xA0, "\xA0"},              // а
        {"CP866", 0xDA, "\xDA"},              // ┌
        {"CP866", 0x01, "?"},                 // its own byte would be a control code
        {"CP866", 0x1B, "?"},
    };
    for (const Case& c : cases) {
        Charset charset(c.charset);
        EXPECT_EQ(glyphBytes(charset)[c.byte], c.expected) << c.charset << " byte " << int(c.byte);
        EXPECT_EQ(glyphBytes(charset, GlyphUse::Text)[c.byte], c.expected) << c.charset << " byte " << int(c.byte);
    }
}

// A glyph that an 8-bit charset puts on a C1 control byte (0x80..0x9F): a
// terminal gets the nearest safe character, text the charset's own byte.
TEST(GlyphBytes, A8BitTerminalGetsNoC1ByteButTextKeepsTheCharsetsBytes) {
    struct Case {
        const char* charset;
        unsigned char byte;
        std::string terminal;
        std::string text;
    };
    const Case cases[] = {
        {"KOI8-R", 0xC4, "-", "\x80"},        // ─
        {"KOI8-R", 0xB3, "|", "\x81"},        // │
        {"KOI8-R", 0xDA, "+", "\x82"},        // ┌
        {"KOI8-R", 0xBF, "+", "\x83"},        // ┐
        {"KOI8-R", 0xC0, "+", "\x84"},        // └ (IND to a terminal)
        {"KOI8-R", 0xD9, "+", "\x85"},        // ┘ (NEL)
        {"KOI8-R", 0xC5, "+", "\x8A"},        // ┼
        {"KOI8-R", 0xB0, "?", "\x90"},        // ░
        {"KOI8-R", 0xFF, " ", "\x9A"},        // no-break space
        {"CP866", 0x80, "\xA0", "\x80"},      // А as а
        {"CP866", 0x8C, "\xAC", "\x8C"},      // М as м
        {"CP866", 0x90, "\xE0", "\x90"},      // Р as р
        {"CP866", 0x9F, "\xEF", "\x9F"},      // Я as я
        {"MACCYRILLIC", 0x80, "\xE0", "\x80"},  // А as а
    };
    for (const Case& c : cases) {
        Charset charset(c.charset);
        ASSERT_FALSE(charset.isUtf8()) << c.charset;
        EXPECT_EQ(glyphBytes(charset)[c.byte], c.terminal) << c.charset << " byte " << int(c.byte);
        EXPECT_EQ(glyphBytes(charset, GlyphUse::Text)[c.byte], c.text) << c.charset << " byte " << int(c.byte);
    }
}

TEST(GlyphBytes, BlanksAreSpacesAndNoEntryHoldsAControlByte) {
    for (const char* name : {"UTF-8", "KOI8-R", "ISO-8859-5", "CP866"}) {
        Charset charset(name);
        for (GlyphUse use : {GlyphUse::Terminal, GlyphUse::Text}) {
            const auto table = glyphBytes(charset, use);
            EXPECT_EQ(table[0], " ") << name;
            EXPECT_EQ(table[' '], " ") << name;
            for (int byte = 0; byte < 256; ++byte) {
                ASSERT_FALSE(table[static_cast<std::size_t>(byte)].empty()) << name << " byte " << byte;
                for (char c : table[static_cast<std::size_t>(byte)]) {
                    const auto u = static_cast<unsigned char>(c);
                    EXPECT_TRUE(u >= 0x20 && u != 0x7F) << name << " byte " << byte << " sends " << int(u);
                }
            }
        }
    }
}

TEST(GlyphBytes, An8BitTerminalIsSentNoC1ByteAtAll) {
    for (const char* name : {"KOI8-R", "KOI8-U", "ISO-8859-5", "CP866", "CP1251", "MACCYRILLIC"}) {
        Charset charset(name);
        ASSERT_FALSE(charset.isUtf8()) << name;
        const auto table = glyphBytes(charset);
        for (int byte = 0; byte < 256; ++byte) {
            for (char c : table[static_cast<std::size_t>(byte)]) {
                const auto u = static_cast<unsigned char>(c);
                EXPECT_FALSE(u >= 0x80 && u <= 0x9F) << name << " byte " << byte << " sends " << int(u);
            }
        }
    }
    // In UTF-8 those bytes are parts of characters, and nothing changes.
    Charset utf8("UTF-8");
    const auto terminal = glyphBytes(utf8);
    EXPECT_EQ(terminal, glyphBytes(utf8, GlyphUse::Text));
    for (int byte = 0x21; byte < 256; ++byte) {
        if (byte == 0x7F || byte == 0xFF) continue;
        EXPECT_EQ(terminal[static_cast<std::size_t>(byte)], utf8.encode(cp866ToUnicode(static_cast<std::uint8_t>(byte))))
            << "byte " << byte;
    }
}

TEST(Charset, UnknownNamesFallBackToUtf8) {
    Charset charset("NO-SUCH-CHARSET-42");
    EXPECT_TRUE(charset.isUtf8());
    EXPECT_EQ(charset.toUtf8("\xD1\x84"), "\xD1\x84");
    EXPECT_TRUE(Charset("utf8").isUtf8());
}

TEST(Charset, KeyboardBytesBecomeUtf8) {
    Charset koi8("KOI8-R");
    ASSERT_FALSE(koi8.isUtf8());
    // Escape sequences are ASCII and pass untouched around the letters.
    EXPECT_EQ(koi8.toUtf8("\xC6\x1b[A\xE1"), "ф\x1b[AА");

    Charset cp866Terminal("CP866");
    EXPECT_EQ(cp866Terminal.toUtf8("\xE4\x0D"), "ф\r");
}

TEST(Charset, ACharacterCutBetweenReadsIsJoinedAgain) {
    Charset gb("GB18030");
    ASSERT_FALSE(gb.isUtf8());
    EXPECT_EQ(gb.toUtf8("a\xD6"), "a");
    EXPECT_EQ(gb.toUtf8("\xD0" "b"), "中b");
}

// Under UTF-8 as under the 8-bit charsets: a byte that starts no character,
// or a character broken off by the byte after it, is one "?", which the
// number prompt refuses. Each case comes in the reads given.
TEST(Charset, BytesThatAreNotUtf8BecomeAQuestionMark) {
    struct Case {
        const char* what;
        std::vector<std::string> reads;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {"KOI8-R's ю between digits", {"1\xC0" "5"}, "1?5"},
        {"bytes no character starts with", {"\xFF\xFE\xF5" "a"}, "???a"},
        {"lone continuation bytes", {"\x80\xBF" "a"}, "??a"},
        {"a lead broken by a digit", {"\xD0" "5"}, "?5"},
        {"three bytes of four, then Enter", {"\xF0\x9F\x98\r"}, "?\r"},
        {"overlong", {"\xE0\x80\xAF"}, "???"},
        {"surrogate", {"\xED\xA0\x80"}, "???"},
        {"valid text untouched", {"ф€😀\x1b[A"}, "ф€😀\x1b[A"},
        {"a character cut between reads goes on as it is", {"1\xD1", "\x84" "2"}, "1\xD1\x84" "2"},
        {"a cut character broken in the next read", {"\xE2\x82", "5"}, "\xE2\x82?5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Charset utf8("UTF-8");
        std::string got;
        for (const std::string& read : c.reads) got += utf8.toUtf8(read);
        EXPECT_EQ(got, c.utf8);
    }
}

TEST(Charset, ABadByteCostsOneQuestionMark) {
    Charset ascii("ASCII");  // a name iconv knows, with nothing above 0x7F
    ASSERT_FALSE(ascii.isUtf8());
    EXPECT_EQ(ascii.toUtf8("a\xC6z"), "a?z");
    EXPECT_EQ(ascii.encode(U'ф'), "?");
    EXPECT_EQ(Charset("KOI8-R").encode(U'中'), "?");
}

}  // namespace
}  // namespace shuntcalc
