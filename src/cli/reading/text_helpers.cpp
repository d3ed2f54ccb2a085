#include "cli/reading/text_helpers.h"

#include <algorithm>

#include "base/utf8.h"

namespace shuntcalc::cli {

namespace {

constexpr std::size_t kQuotedLength = 40;

// One character of the input as a message shows it: as it is, unless it is
// a control character (C0, DEL, or C1, in UTF-8 or as a byte of an 8-bit
// charset) or the backslash itself, which become backslash escapes. So a
// terminal never acts on a quote in a message (an Esc there could retitle
// the window or clear the screen), a CR or a tab that spoils a number can
// be seen, and no escape can be mistaken for what was typed. A byte from
// 0xA0 that is no UTF-8 stays: it is a letter of the 8-bit charset that a
// command line in such a locale is written in. An invisible format
// character is escaped the same way, byte by byte (U+202E as \342\200\256):
// a bidi override would show the rest of a file name reversed.
void appendShown(std::string& out, std::string_view character) {
    const auto first = static_cast<unsigned char>(character[0]);
    const bool control = first < 0x20 || first == 0x7F || (first >= 0x80 && first < 0xA0) ||
                         (first == 0xC2 && character.size() == 2 && static_cast<unsigned char>(character[1]) < 0xA0);
    const bool invisible = character.size() > 1 && isInvisibleFormat(utf8CodePoint(character));
    if (!control && !invisible && first != '\\') {
        out += character;
        return;
    }
    for (const char c : character) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: {
            const auto byte = static_cast<unsigned char>(c);
            out += '\\';
            out += static_cast<char>('0' + (byte >> 6));
            out += static_cast<char>('0' + ((byte >> 3) & 7));
            out += static_cast<char>('0' + (byte & 7));
        }
        }
    }
}

// The input as a message shows it, whole, or cut short after `limit` bytes
// of the shown text, never inside a character or an escape.
std::string shown(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = std::max<std::size_t>(wellFormedUtf8At(text, at), 1);
        const std::size_t before = out.size();
        appendShown(out, text.substr(at, length));
        if (out.size() > limit) {
            out.resize(before);
            return out + "...";
        }
        at += length;
    }
    return out;
}

}  // namespace

bool isInvisibleFormat(char32_t c) {
    return c == 0x00AD ||                  // soft hyphen
           c == 0x061C ||                  // Arabic letter mark
           c == 0x180E ||                  // Mongolian vowel separator
           (c >= 0x200B && c <= 0x200F) ||  // zero width space, joiners, LRM, RLM
           (c >= 0x202A && c <= 0x202E) ||  // bidi embeddings and overrides, PDF
           (c >= 0x2060 && c <= 0x2064) ||  // word joiner, invisible operators
           (c >= 0x2066 && c <= 0x206F) ||  // bidi isolates, PDI, deprecated format controls
           c == 0xFEFF ||                  // zero width no-break space (BOM)
           (c >= 0xFFF9 && c <= 0xFFFB) ||  // interlinear annotation controls
           c == 0xE0001 || (c >= 0xE0020 && c <= 0xE007F);  // language tag, tag characters
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string escaped(std::string_view text) { return shown(text, std::string::npos); }

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

std::string printable(std::string_view text) { return shown(text, kQuotedLength); }

}  // namespace shuntcalc::cli
