// The one set of UTF-8 rules, against a decoder written the other way round
// (take the bits, then refuse overlong forms, surrogates and values beyond
// U+10FFFF), on every sequence of up to three bytes and a grid of four-byte
// ones.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"

namespace shuntcalc {
namespace {

// The reference: the code point of the whole of `s` if it is one
// well-formed sequence.
std::optional<char32_t> referenceDecode(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t smallest = 0;
    if (lead < 0x80) { length = 1; c = lead; }
    else if ((lead & 0xE0) == 0xC0) { length = 2; c = lead & 0x1F; smallest = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; c = lead & 0x0F; smallest = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; c = lead & 0x07; smallest = 0x10000; }
    else return std::nullopt;
    if (s.size() != length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    return c;
}

// Whether the rules take `s` as exactly one sequence, with the reference's
// code point, and skip just one byte of anything else.
testing::AssertionResult agrees(const std::string& s) {
    const std::optional<char32_t> want = referenceDecode(s);
    const bool whole = wellFormedUtf8At(s, 0) == s.size();
    std::size_t pos = 0;
    const std::optional<char32_t> got = decodeUtf8(s, pos);
    if (whole != want.has_value())
        return testing::AssertionFailure() << testing::PrintToString(s) << ": one sequence " << whole;
    if (want && (got != want || pos != s.size()))
        return testing::AssertionFailure() << testing::PrintToString(s) << ": decoded wrongly";
    if (!want && got && utf8SequenceLength(static_cast<unsigned char>(s[0])) == s.size())
        return testing::AssertionFailure() << testing::PrintToString(s) << ": a malformed sequence decoded";
    if (!got && pos != 1) return testing::AssertionFailure() << testing::PrintToString(s) << ": skipped " << pos;
    return testing::AssertionSuccess();
}

TEST(Utf8, EverySequenceOfUpToThreeBytes) {
    for (int a = 0; a < 256; ++a) {
        ASSERT_TRUE(agrees(std::string(1, static_cast<char>(a))));
        for (int b = 0; b < 256; ++b) {
            ASSERT_TRUE(agrees({static_cast<char>(a), static_cast<char>(b)}));
            if (a < 0xE0 || a > 0xEF) continue;  // three bytes need a three-byte lead
            for (int c = 0; c < 256; ++c)
                ASSERT_TRUE(agrees({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)}));
        }
    }
}

TEST(Utf8, FourByteSequencesOnAGrid) {
    const std::vector<int> tails = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    for (int a = 0xF0; a <= 0xFF; ++a)
        for (int b = 0; b < 256; ++b)
            for (int c : tails)
                for (int d : tails)
                    ASSERT_TRUE(agrees({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c),
                                        static_cast<char>(d)}));
}

TEST(Utf8, TextsAndWhereABadByteLeavesTheRest) {
    for (const char* good : {"", "abc", "Ом", "€", "\xf0\x9f\x98\x80", "\xf4\x8f\xbf\xbf"}) EXPECT_TRUE(isValidUtf8(good)) << good;
    for (const char* bad : {"\x80", "\xc3", "\xe2\x82", "\xf4\x90\x80\x80", "\xf8\x88\x80\x80\x80", "\xe0\x80\xaf", "a\xc3"})
        EXPECT_FALSE(isValidUtf8(bad)) << testing::PrintToString(std::string(bad));

    // One bad byte costs one replacement, and the letter after it survives.
    const std::string text = "1\xc0\xd0\xbe";  // 1, a lone 0xC0, о
    std::vector<std::optional<char32_t>> decoded;
    for (std::size_t pos = 0; pos < text.size();) decoded.push_back(decodeUtf8(text, pos));
    EXPECT_EQ(decoded, (std::vector<std::optional<char32_t>>{U'1', std::nullopt, U'о'}));
}

}  // namespace
}  // namespace shuntcalc
