#include "console/ends/charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

}  // namespace

std::string localeCharsetName() {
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

std::string Charset::toUtf8(std::string_view bytes) {
    if (utf8_) return std::string(bytes);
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
std::array<std::string, 256> glyphTable(Encode encode) {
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
        // that control code: the terminal would act on it instead of showing it.
        for (char c : entry) {
            if (isControlByte(static_cast<unsigned char>(c))) {
                entry = "?";
                break;
            }
        }
    }
    return table;
}

}  // namespace

std::array<std::string, 256> glyphBytes(Charset& charset) {
    return glyphTable([&charset](char32_t glyph) { return charset.encode(glyph); });
}

// Apart from the table itself this needs nothing of the converter, so a
// program that only ever speaks UTF-8 links without iconv.
std::array<std::string, 256> utf8GlyphBytes() {
    return glyphTable([](char32_t glyph) { return utf8Of(glyph); });
}

}  // namespace shuntcalc
