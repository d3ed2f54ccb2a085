#include "console/ends/charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/utf8.h"
#include "console/screen/cp866.h"

namespace shuntcalc {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

std::string upperAlnum(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c >= 'a' && c <= 'z') out += static_cast<char>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out += c;
    }
    return out;
}

bool namesUtf8(std::string_view name) { return upperAlnum(name) == "UTF8"; }

// What glibc calls plain ASCII in the C locale. A terminal started under the
// C locale is nearly always a UTF-8 terminal whose user never set a locale.
bool namesCLocaleCharset(std::string_view name) {
    std::string n = upperAlnum(name);
    return n.empty() || n == "ANSIX341968" || n == "ASCII" || n == "USASCII";
}

// The charset part of a locale name: "ru_RU.KOI8-R@euro" -> "KOI8-R".
std::string charsetOfLocaleName(std::string_view locale) {
    auto dot = locale.find('.');
    if (dot == std::string_view::npos) return {};
    std::string_view rest = locale.substr(dot + 1);
    return std::string(rest.substr(0, rest.find('@')));
}

const char* effectiveLocaleName() {
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

iconv_t* asIconv(void*& handle) { return reinterpret_cast<iconv_t*>(&handle); }

bool isControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Converts `in` from a fresh state, the closing shift sequence included; an
// empty result when it cannot be converted whole (a character the charset
// lacks). The inputs here are a character or two, far below the buffer.
std::string convertWhole(iconv_t cd, std::string_view in) {
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string input(in);
    char out[64];
    char* inPtr = input.data();
    size_t inLeft = input.size();
    char* outPtr = out;
    size_t outLeft = sizeof out;
    if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return {};
    if (::iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) return {};
    return std::string(out, static_cast<size_t>(outPtr - out));
}

// Tells whether exactly `expected` comes out of converting `in`.
bool convertsTo(iconv_t cd, std::string_view in, std::string_view expected) {
    return !expected.empty() && convertWhole(cd, in) == expected;
}

bool keepsAsciiWithoutShifts(iconv_t toCharset, iconv_t fromCharset) {
    // Every ASCII byte alone, both ways: one byte, itself, nothing added
    // (UTF-16's byte order mark, UTF-7's "+-", a lone Esc that ISO-2022
    // takes for the start of a shift).
    for (int byte = 0; byte < 0x80; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        if (!convertsTo(toCharset, one, one) || !convertsTo(fromCharset, one, one)) return false;
    }
    // After any character the program shows, ASCII still means ASCII: no
    // shift state is left behind that would change what a key's bytes mean.
    const std::string_view key = "\x1b[A\x0e\x0f+";
    for (int byte = 1; byte < 256; ++byte) {
        const std::string glyph = utf8Of(cp866ToUnicode(static_cast<std::uint8_t>(byte)));
        const std::string bytes = convertWhole(toCharset, glyph);
        if (bytes.empty()) continue;  // shown as "?" in this charset
        if (!convertsTo(toCharset, glyph + std::string(key), bytes + std::string(key))) return false;
        if (!convertsTo(fromCharset, bytes + std::string(key), glyph + std::string(key))) return false;
    }
    return true;
}

// The bytes 0x80 to 0x9F are the C1 controls to a terminal that reads 8-bit
// bytes (0x84 moves down a row, 0x85 starts a new line, 0x9B begins a
// control sequence). In UTF-8 and the multibyte charsets they occur only
// inside a character of several bytes, which the terminal takes whole; a
// character of one byte in that range is a control to the terminal.
bool isC1Control(std::string_view bytes) {
    if (bytes.size() != 1) return false;
    const auto b = static_cast<unsigned char>(bytes[0]);
    return b >= 0x80 && b <= 0x9F;
}

// Bytes that the reader would act on instead of showing them.
bool wouldAct(std::string_view bytes, GlyphUse use) {
    for (char c : bytes)
        if (isControlByte(static_cast<unsigned char>(c))) return true;
    return use == GlyphUse::Terminal && isC1Control(bytes);
}

// A line of the box-drawing block drawn in ASCII: straight lines as - and |,
// corners, tees and crosses as +.
char boxDrawingInAscii(char32_t glyph) {
    switch (glyph) {
        case U'─': case U'━': case U'═': case U'┄': case U'┅': case U'┈': case U'┉': case U'╌': case U'╍':
            return '-';
        case U'│': case U'┃': case U'║': case U'┆': case U'┇': case U'┊': case U'┋': case U'╎': case U'╏':
            return '|';
        default:
            return '+';
    }
}

// The lower-case form of a Cyrillic capital letter, or 0.
char32_t cyrillicLowerCase(char32_t glyph) {
    if (glyph >= U'А' && glyph <= U'Я') return glyph + 0x20;
    if (glyph >= U'Ѐ' && glyph <= U'Џ') return glyph + 0x50;
    return 0;
}

// What stands in for a glyph whose bytes would act on the terminal: the
// nearest character that does not. A frame keeps its shape in ASCII lines, a
// capital letter (in CP866 they all lie in 0x80..0x9F) becomes its small
// letter, a no-break space a blank; anything else shows as "?".
template <class Encode>
std::string safeSubstitute(char32_t glyph, Encode encode, GlyphUse use) {
    if (glyph >= U'\u2500' && glyph <= U'\u257F') return std::string(1, boxDrawingInAscii(glyph));
    if (glyph == U'\u00A0') return " ";
    if (const char32_t small = cyrillicLowerCase(glyph); small != 0) {
        std::string bytes = encode(small);
        if (bytes != "?" && !wouldAct(bytes, use)) return bytes;
    }
    return "?";
}

}  // namespace

bool isUsableCharset(std::string_view name) {
    if (namesUtf8(name)) return true;
    const std::string charset(name);
    iconv_t to = ::iconv_open(charset.c_str(), "UTF-8");
    iconv_t from = ::iconv_open("UTF-8", charset.c_str());
    bool usable = to == kNoConverter || from == kNoConverter || keepsAsciiWithoutShifts(to, from);
    if (to != kNoConverter) ::iconv_close(to);
    if (from != kNoConverter) ::iconv_close(from);
    return usable;
}

std::string unusableCharsetMessage(std::string_view name) {
    return "shuntcalc: the locale's character set " + std::string(name) +
           " cannot be used: shuntcalc needs one in which ASCII stays ASCII, with no shift states, such as UTF-8, "
           "KOI8-R, CP866 or ISO-8859-5";
}

std::string localeCharsetName() {
    // A locale whose name says UTF-8 (C.UTF-8, ru_RU.utf8), and the C and
    // POSIX locales, give their answer without the locale being loaded:
    // loading one maps its character tables and the converters' list, which
    // is most of what a run of the command line would read from disk.
    const std::string_view named = effectiveLocaleName();
    if (named == "C" || named == "POSIX" || namesUtf8(charsetOfLocaleName(named))) return "UTF-8";
    // Ask the locale without installing it: the process's own locale (number
    // formatting included) stays "C".
    locale_t loc = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    std::string name;
    if (loc != static_cast<locale_t>(nullptr)) {
        name = ::nl_langinfo_l(CODESET, loc);
        ::freelocale(loc);
    } else {
        name = charsetOfLocaleName(effectiveLocaleName());
    }
    if (namesCLocaleCharset(name) || namesUtf8(name)) return "UTF-8";
    return name;
}


Charset::Charset(std::string_view name) : name_(name) {
    if (namesUtf8(name)) {
        name_ = "UTF-8";
        return;
    }
    iconv_t to = ::iconv_open(name_.c_str(), "UTF-8");
    iconv_t from = ::iconv_open("UTF-8", name_.c_str());
    if (to == kNoConverter || from == kNoConverter) {
        if (to != kNoConverter) ::iconv_close(to);
        if (from != kNoConverter) ::iconv_close(from);
        name_ = "UTF-8";  // unknown to iconv: the likeliest terminal of all
        return;
    }
    utf8_ = false;
    *asIconv(toCharset_) = to;
    *asIconv(fromCharset_) = from;
}

Charset::~Charset() {
    if (utf8_) return;
    ::iconv_close(*asIconv(toCharset_));
    ::iconv_close(*asIconv(fromCharset_));
}

std::string Charset::encode(char32_t codepoint) {
    std::string utf8 = utf8Of(codepoint);
    if (utf8_) return utf8;
    iconv_t cd = *asIconv(toCharset_);
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char* in = utf8.data();
    size_t inLeft = utf8.size();
    char* outPtr = out;
    size_t outLeft = sizeof out;
    if (::iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return "?";
    // Stateful charsets may need a closing shift sequence.
    if (::iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) return "?";
    if (outPtr == out) return "?";
    return std::string(out, static_cast<size_t>(outPtr - out));
}

// A streaming check, so that nothing is held back: a character cut at the
// end of the bytes goes on as it is (the key decoder joins it to the rest),
// and the bytes after it are checked as its rest. A broken one becomes "?",
// which also ends, for the key decoder, the part it has already had.
std::string Charset::checkedUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (cutLead_ != 0) {
            if (continuesUtf8(cutLead_, cutHave_, b)) {
                out += bytes[i++];
                if (++cutHave_ == utf8SequenceLength(cutLead_)) cutLead_ = 0;
            } else {
                out += '?';
                cutLead_ = 0;  // the byte is looked at again, on its own
            }
            continue;
        }
        const std::size_t length = utf8SequenceLength(b);
        if (length <= 1) {
            out += length == 1 ? bytes[i] : '?';
            ++i;
            continue;
        }
        std::size_t have = 1;
        while (have < length && i + have < bytes.size() &&
               continuesUtf8(b, have, static_cast<unsigned char>(bytes[i + have])))
            ++have;
        if (have == length) {
            out.append(bytes.substr(i, length));
        } else if (i + have == bytes.size()) {
            out.append(bytes.substr(i));
            cutLead_ = b;
            cutHave_ = have;
        } else {
            out += '?';
        }
        i += have;
    }
    return out;
}

std::string Charset::toUtf8(std::string_view bytes) {
    if (utf8_) return checkedUtf8(bytes);
    std::string input = tail_;
    input.append(bytes);
    tail_.clear();
    iconv_t cd = *asIconv(fromCharset_);
    std::string result;
    char* in = input.data();
    size_t inLeft = input.size();
    char buf[1024];
    while (inLeft > 0) {
        char* outPtr = buf;
        size_t outLeft = sizeof buf;
        size_t r = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        int err = errno;
        result.append(buf, static_cast<size_t>(outPtr - buf));
        if (r != static_cast<size_t>(-1)) break;
        if (err == E2BIG) continue;
        if (err == EINVAL) {  // cut in the middle of a character: wait for the rest
            tail_.assign(in, inLeft);
            break;
        }
        // EILSEQ: one byte that is no character here
        result += '?';
        ++in;
        --inLeft;
        ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return result;
}

namespace {

template <class Encode>
std::array<std::string, 256> glyphTable(Encode encode, GlyphUse use) {
    std::array<std::string, 256> table;
    for (int byte = 0; byte < 256; ++byte) {
        std::string& entry = table[static_cast<std::size_t>(byte)];
        char32_t glyph = cp866ToUnicode(static_cast<std::uint8_t>(byte));
        if (byte == 0 || byte == ' ' || glyph == U' ') {
            entry = " ";
            continue;
        }
        entry = encode(glyph);
        // In a charset such as CP866 itself the glyph of a control code is
        // that control code, and in an 8-bit charset a glyph may fall on a C1
        // control: the terminal would act on it instead of showing it.
        if (wouldAct(entry, use)) entry = safeSubstitute(glyph, encode, use);
    }
    return table;
}

}  // namespace

std::array<std::string, 256> glyphBytes(Charset& charset, GlyphUse use) {
    return glyphTable([&charset](char32_t glyph) { return charset.encode(glyph); }, use);
}

// The same table from each glyph's own UTF-8, with no converter opened: the
// web end, which only ever speaks UTF-8, builds its glyphs with this.
// (The file still holds the converter, so such a program links iconv all
// the same.)
std::array<std::string, 256> utf8GlyphBytes() {
    return glyphTable([](char32_t glyph) { return utf8Of(glyph); }, GlyphUse::Terminal);
}

}  // namespace shuntcalc
