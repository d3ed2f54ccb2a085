#include "console/screen/cp866.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace shuntcalc {
namespace {

TEST(Cp866, EveryByteRoundTripsThroughItsGlyph) {
    std::set<char32_t> seen;
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        const char32_t glyph = cp866ToUnicode(byte);
        SCOPED_TRACE(testing::Message() << "byte " << value << " glyph U+" << std::hex << static_cast<unsigned>(glyph));
        // Byte 0 shows as a blank, and a blank goes back to the real blank.
        const std::uint8_t expected = value == 0 ? 0x20 : byte;
        ASSERT_EQ(unicodeToCp866(glyph), expected);
        if (value != 0) {
            EXPECT_TRUE(seen.insert(glyph).second) << "glyph used twice";
        }
    }
}

TEST(Cp866, WholeCodePageRoundTripsThroughUtf8) {
    std::string all;
    for (int value = 1; value < 256; ++value) all += static_cast<char>(value);
    EXPECT_EQ(cp866(utf8FromCp866(all)), all);
    EXPECT_EQ(utf8FromCp866(std::string(1, '\0')), " ");
}

TEST(Cp866, GlyphsAtTheLandmarks) {
    const struct {
        int byte;
        char32_t glyph;
    } cases[] = {
        {0x00, U' '},  {0x01, U'☺'},  {0x02, U'☻'}, {0x07, U'•'},  {0x0D, U'♪'}, {0x10, U'►'},
        {0x14, U'¶'},  {0x15, U'§'},  {0x1B, U'←'}, {0x1F, U'▼'},  {0x20, U' '}, {0x41, U'A'},
        {0x7E, U'~'},  {0x7F, U'⌂'},  {0x80, U'А'}, {0x85, U'Е'},  {0x8F, U'П'}, {0x90, U'Р'},
        {0x91, U'С'},  {0x9F, U'Я'},  {0xA0, U'а'}, {0xAF, U'п'},  {0xB0, U'░'}, {0xB2, U'▓'},
        {0xB3, U'│'},  {0xBA, U'║'},  {0xBF, U'┐'}, {0xC0, U'└'},  {0xC4, U'─'}, {0xC5, U'┼'},
        {0xCD, U'═'},  {0xD9, U'┘'},  {0xDA, U'┌'}, {0xDB, U'█'},  {0xDF, U'▀'}, {0xE0, U'р'},
        {0xE2, U'т'},  {0xEF, U'я'},  {0xF0, U'Ё'}, {0xF1, U'ё'},  {0xF2, U'Є'}, {0xF7, U'ў'},
        {0xF8, U'°'},  {0xF9, U'∙'},  {0xFA, U'·'}, {0xFB, U'√'},  {0xFC, U'№'}, {0xFD, U'¤'},
        {0xFE, U'■'},  {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) EXPECT_EQ(cp866ToUnicode(static_cast<std::uint8_t>(c.byte)), c.glyph) << std::hex << c.byte;
}

TEST(Cp866, ConvertsTheProgramsTexts) {
    const struct {
        const char* utf8;
        std::string bytes;
    } cases[] = {
        // The Latin p among the Cyrillic letters stays a Latin p.
        {"Сопpотивление", "\x91\xAE\xAF\x70\xAE\xE2\xA8\xA2\xAB\xA5\xAD\xA8\xA5"},
        {"Сопротивление", "\x91\xAE\xAF\xE0\xAE\xE2\xA8\xA2\xAB\xA5\xAD\xA8\xA5"},
        {" Ток, А = ", " \x92\xAE\xAA, \x80 = "},
        {"Ток, A = ", "\x92\xAE\xAA, A = "},  // Latin A
        {"┌──┐│└┘", "\xDA\xC4\xC4\xBF\xB3\xC0\xD9"},
        {"Ёж ёж", "\xF0\xA6 \xF1\xA6"},
        {"ом·мм²/м", "\xAE\xAC\xFA\xAC\xAC?/\xAC"},  // no superscript two in the code page
        {"", ""},
        // ASCII control characters keep their own bytes.
        {"\r\n\x1b\t", "\r\n\x1b\t"},
        // The PC glyphs of the control codes map back to those codes.
        {"☺♥", "\x01\x03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(cp866(c.utf8), c.bytes);
        if (c.bytes.find('?') == std::string::npos && c.bytes.find('\r') == std::string::npos &&
            c.bytes.find('\x01') == std::string::npos) {
            EXPECT_EQ(utf8FromCp866(c.bytes), c.utf8);
        }
    }
}

TEST(Cp866, UnmappableOrMalformedInputBecomesQuestionMarks) {
    const struct {
        const char* label;
        std::string utf8;
        std::string bytes;
    } cases[] = {
        {"euro sign", "a€b", "a?b"},
        {"two CJK characters", "日本", "??"},
        {"emoji outside the BMP", "x\xF0\x9F\x98\x80y", "x?y"},
        {"stray continuation byte", "a\x80z", "a?z"},
        {"invalid lead byte", "\xFF", "?"},
        {"truncated sequence at the end", "Я\xD0", "\x9F?"},
        {"lead byte followed by ASCII", "\xD0z", "?z"},
        {"overlong encoding of '/'", "\xC0\xAF", "??"},
        {"encoded surrogate", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(cp866(c.utf8), c.bytes);
    }
    EXPECT_EQ(unicodeToCp866(U'€'), std::nullopt);
    EXPECT_EQ(unicodeToCp866(U'\u00B2'), std::nullopt);
}

}  // namespace
}  // namespace shuntcalc
