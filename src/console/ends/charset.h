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

// Whether the program can work in the charset: UTF-8, or one in which every
// ASCII byte stands for itself, one byte for one character both ways, in any
// context, with no shift states (KOI8-R, CP866, ISO-8859-5, ...). The key
// decoder and the presenter's control sequences rely on that; in UTF-7,
// UTF-16 or ISO-2022-JP an Esc from the keyboard would never arrive as Esc.
// A name iconv does not know counts as UTF-8, as it does for Charset.
bool isUsableCharset(std::string_view name);
// What the program says, on standard error, when the locale's charset is
// not usable, before it writes anything else.
std::string unusableCharsetMessage(std::string_view name);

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
    // `bytes` is kept for the next call (UTF-8 passes it on, and checks the
    // next call's bytes as its rest); a byte that is no character, or a
    // character broken off, becomes "?".
    std::string toUtf8(std::string_view bytes);

private:
    std::string checkedUtf8(std::string_view bytes);

    std::string name_;
    bool utf8_ = true;
    void* toCharset_ = nullptr;  // iconv_t, UTF-8 -> charset
    void* fromCharset_ = nullptr;  // iconv_t, charset -> UTF-8
    std::string tail_;
    // A UTF-8 character cut at the end of the last bytes: its lead and how
    // many of its bytes went on (no lead: none is cut).
    unsigned char cutLead_ = 0;
    std::size_t cutHave_ = 0;
};

// Where the glyphs go. Only a terminal acts on the C1 bytes 0x80..0x9F; in
// a file or a pipe they are the charset's letters and lines (KOI8-R draws
// its frames with them), so text keeps them as they are.
enum class GlyphUse : unsigned char { Terminal, Text };

// What to send for each code-page-866 byte: its glyph in the charset. Bytes
// 0 and 32 are blanks; a glyph the charset lacks becomes "?". No entry ever
// holds a control byte (nor, for a terminal, a C1 control), so nothing a
// cell holds can act on the terminal: such a glyph is sent as the nearest
// safe character instead (a frame line as - | or +, a capital letter as its
// small letter, otherwise "?").
std::array<std::string, 256> glyphBytes(Charset& charset, GlyphUse use = GlyphUse::Terminal);
// The same for a UTF-8 terminal, without a converter.
std::array<std::string, 256> utf8GlyphBytes();

}  // namespace shuntcalc
