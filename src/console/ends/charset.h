#pragma once
// The character set the user's terminal speaks, taken from the locale, and
// conversion between it and UTF-8 (the program's glyphs go out in it, the
// keyboard's bytes come in through it).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace shuntcalc {

// The locale's character set (LC_ALL, LC_CTYPE, LANG). The C and POSIX
// locales say nothing useful about a terminal, so they count as UTF-8; a
// locale that is not installed still names its charset ("ru_RU.KOI8-R").
std::string localeCharsetName();

class Charset {
public:
    // "UTF-8" or any name iconv knows (KOI8-R, CP866, ISO-8859-5, ...); a
    // name iconv does not know falls back to UTF-8.
    explicit Charset(std::string_view name = "UTF-8");
    ~Charset();
    Charset(const Charset&) = delete;
    Charset& operator=(const Charset&) = delete;

    bool isUtf8() const { return utf8_; }
    const std::string& name() const { return name_; }

    // One character in this charset; "?" when the charset has no such character.
    std::string encode(char32_t codepoint);
    // Bytes in this charset to UTF-8. A multibyte character cut at the end of
    // `bytes` is kept for the next call; a byte that is no character becomes "?".
    std::string toUtf8(std::string_view bytes);

private:
    std::string name_;
    bool utf8_ = true;
    void* toCharset_ = nullptr;  // iconv_t, UTF-8 -> charset
    void* fromCharset_ = nullptr;  // iconv_t, charset -> UTF-8
    std::string tail_;
};

// What to send to the terminal for each code-page-866 byte: its glyph in the
// charset. Bytes 0 and 32 are blanks; a glyph the charset lacks becomes "?",
// and no entry ever holds a control byte, so nothing a cell holds can act on
// the terminal.
std::array<std::string, 256> glyphBytes(Charset& charset);
// The same for a UTF-8 terminal, without a converter.
std::array<std::string, 256> utf8GlyphBytes();

}  // namespace shuntcalc
