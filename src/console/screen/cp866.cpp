#include "console/screen/cp866.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/utf8.h"

namespace shuntcalc {

namespace {

// What each code-page-866 byte looks like on a PC text screen. Byte 0 is
// shown as a blank, the control codes have their well-known glyphs, and the
// upper half holds the Cyrillic alphabet around the box-drawing block.
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0x00..0x1F
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20..0x7F
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80..0xAF
    U'А', U'Б', U'В', U'Г', U'Д', U'Е', U'Ж', U'З', U'И', U'Й', U'К', U'Л', U'М', U'Н', U'О', U'П',
    U'Р', U'С', U'Т', U'У', U'Ф', U'Х', U'Ц', U'Ч', U'Ш', U'Щ', U'Ъ', U'Ы', U'Ь', U'Э', U'Ю', U'Я',
    U'а', U'б', U'в', U'г', U'д', U'е', U'ж', U'з', U'и', U'й', U'к', U'л', U'м', U'н', U'о', U'п',
    // 0xB0..0xDF
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0..0xFF
    U'р', U'с', U'т', U'у', U'ф', U'х', U'ц', U'ч', U'ш', U'щ', U'ъ', U'ы', U'ь', U'э', U'ю', U'я',
    U'Ё', U'ё', U'Є', U'є', U'Ї', U'ї', U'Ў', U'ў', U'°', U'∙', U'·', U'√', U'№', U'¤', U'■', U'\u00A0',
};

using ReverseEntry = std::pair<char32_t, std::uint8_t>;

// The table above turned round and sorted for a binary search. Byte 0 has
// no entry of its own: a blank always goes back to 0x20.
std::array<ReverseEntry, 255> buildReverse() {
    std::array<ReverseEntry, 255> entries{};
    for (int byte = 1; byte < 256; ++byte)
        entries[static_cast<std::size_t>(byte - 1)] = {kGlyphs[static_cast<std::size_t>(byte)], static_cast<std::uint8_t>(byte)};
    std::sort(entries.begin(), entries.end());
    return entries;
}

const std::array<ReverseEntry, 255>& reverseTable() {
    static const std::array<ReverseEntry, 255> table = buildReverse();
    return table;
}



}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t cp866ToUnicode(std::uint8_t byte) { return kGlyphs[byte]; }

std::optional<std::uint8_t> unicodeToCp866(char32_t codepoint) {
    // ASCII stands for itself, the real control characters included, so that
    // a literal with "\r" or "\x1b" keeps its control byte instead of turning
    // into '?' (the table would only know their glyphs).
    if (codepoint < 0x7F) return static_cast<std::uint8_t>(codepoint);
    const auto& table = reverseTable();
    auto it = std::lower_bound(table.begin(), table.end(), codepoint,
                               [](const ReverseEntry& entry, char32_t cp) { return entry.first < cp; });
    if (it == table.end() || it->first != codepoint) return std::nullopt;
    return it->second;
}

std::string cp866(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto cp = decodeUtf8(utf8, pos);
        const auto byte = cp ? unicodeToCp866(*cp) : std::nullopt;
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

std::string utf8Of(char32_t codepoint) {
    std::string out;
    appendUtf8(out, codepoint);
    return out;
}

std::string utf8FromCp866(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes) appendUtf8(out, cp866ToUnicode(static_cast<std::uint8_t>(b)));
    return out;
}

}  // namespace shuntcalc
