#pragma once
// The rules of UTF-8, once, for everything that reads it: the key decoder
// and the character-set conversion (which see bytes a read at a time), the
// screen's code-page conversion and the CSV reader (which see whole texts).
// Only well-formed sequences count: no overlong forms, no surrogates,
// nothing beyond U+10FFFF.

#include <cstddef>
#include <optional>
#include <string_view>

namespace shuntcalc {

// The length of the UTF-8 sequence that `lead` starts; 0 for a byte that
// cannot start one (a continuation byte, an overlong or out-of-range lead).
constexpr std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether `b` may follow `lead` and `have` bytes already taken. The second
// byte's narrower ranges keep out overlong forms, surrogates and values
// beyond U+10FFFF.
constexpr bool continuesUtf8(unsigned char lead, std::size_t have, unsigned char b) {
    if (have == 1) {
        if (lead == 0xE0) return b >= 0xA0 && b <= 0xBF;
        if (lead == 0xED) return b >= 0x80 && b <= 0x9F;
        if (lead == 0xF0) return b >= 0x90 && b <= 0xBF;
        if (lead == 0xF4) return b >= 0x80 && b <= 0x8F;
    }
    return b >= 0x80 && b <= 0xBF;
}

// The code point of a sequence already known to be well formed.
constexpr char32_t utf8CodePoint(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    const std::size_t length = sequence.size();
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3Fu);
    return c;
}

// The length of the well-formed sequence at text[pos], or 0 when the bytes
// there start none (or it is cut off by the end of the text).
constexpr std::size_t wellFormedUtf8At(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const std::size_t length = utf8SequenceLength(lead);
    if (length == 0 || pos + length > text.size()) return 0;
    for (std::size_t have = 1; have < length; ++have)
        if (!continuesUtf8(lead, have, static_cast<unsigned char>(text[pos + have]))) return 0;
    return length;
}

// Decodes the sequence at text[pos] and moves pos past it. A malformed one
// yields nullopt and skips one byte, so that one bad byte costs one
// replacement and the rest of the text still comes through.
constexpr std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos) {
    const std::size_t length = wellFormedUtf8At(text, pos);
    if (length == 0) {
        ++pos;
        return std::nullopt;
    }
    const char32_t c = utf8CodePoint(text.substr(pos, length));
    pos += length;
    return c;
}

constexpr bool isValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = wellFormedUtf8At(text, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

}  // namespace shuntcalc
