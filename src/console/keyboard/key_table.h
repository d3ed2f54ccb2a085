#pragma once
// The PC keyboard's view of keys without a character: which scan code a key
// reports alone and with Shift, Ctrl or Alt (from the tables in scan_codes.h),
// and which physical key a letter or symbol sits on (the Alt combinations
// report the key, not the letter).
// Private to the key decoder.

#include <array>
#include <cstdint>
#include <optional>

#include "console/keyboard/scan_codes.h"

namespace shuntcalc::detail {

// Modifiers as the terminals report them: parameter value 1 + this bit set.
struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    bool capsLock = false;
    bool numLock = false;
};

// The terminal's modifier parameter (xterm's 1 + bits, kitty's superset).
// The bit 8 means Meta to xterm but Super to kitty, so it is left out; the
// PC keyboard has neither.
constexpr Modifiers modifiersFromParameter(int parameter) {
    const int bits = parameter > 0 ? parameter - 1 : 0;
    return {.shift = (bits & 1) != 0,
            .alt = (bits & (2 | 32)) != 0,
            .ctrl = (bits & 4) != 0,
            .capsLock = (bits & 64) != 0,
            .numLock = (bits & 128) != 0};
}

// The scan-code tables live in scan_codes.h, which the line editor reads
// too; the decoder's code names them within detail.
using ::shuntcalc::PadKey;
using ::shuntcalc::ScanSet;

// Alt wins over Ctrl and Ctrl over Shift, as in the PC keyboard handler.
constexpr std::uint8_t pickScan(const ScanSet& set, Modifiers mods) {
    if (mods.alt) return set.alt;
    if (mods.ctrl) return set.ctrl;
    if (mods.shift) return set.shift;
    return set.plain;
}

constexpr std::uint8_t padScan(PadKey key, Modifiers mods) { return pickScan(padScans(key), mods); }

// number: 1 for F1 ... 12 for F12.
constexpr std::uint8_t functionScan(int number, Modifiers mods) { return pickScan(functionScans(number), mods); }

// The unshifted US-layout key that carries an ASCII character: 'A' and 'a'
// are on key a, '!' on key 1, '{' on key [.
constexpr std::optional<char> baseKeyOf(char32_t c) {
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return static_cast<char>(c);
    constexpr char shifted[] = "!1@2#3$4%5^6&7*8(9)0_-+={[}]:;\"'~`|\\<,>.?/";
    constexpr char unshifted[] = "-=[];'`\\,./ ";
    for (std::size_t i = 0; i + 1 < sizeof shifted; i += 2)
        if (c == static_cast<unsigned char>(shifted[i])) return shifted[i + 1];
    for (char u : unshifted)
        if (u != '\0' && c == static_cast<unsigned char>(u)) return u;
    return std::nullopt;
}

// Alt with the key that carries `key` (an unshifted US-layout character):
// the key's scan code, or 0 where the PC reports nothing useful.
constexpr std::uint8_t altScanOfKey(char key) {
    constexpr char topRow[] = "qwertyuiop[]";  // scan codes 16..27
    constexpr char homeRow[] = "asdfghjkl;'`";  // 30..41
    constexpr char bottomRow[] = "zxcvbnm,./";  // 44..53
    for (std::size_t i = 0; topRow[i] != '\0'; ++i)
        if (key == topRow[i]) return static_cast<std::uint8_t>(16 + i);
    for (std::size_t i = 0; homeRow[i] != '\0'; ++i)
        if (key == homeRow[i]) return static_cast<std::uint8_t>(30 + i);
    for (std::size_t i = 0; bottomRow[i] != '\0'; ++i)
        if (key == bottomRow[i]) return static_cast<std::uint8_t>(44 + i);
    if (key >= '1' && key <= '9') return static_cast<std::uint8_t>(120 + (key - '1'));
    if (key == '0') return 129;
    if (key == '-') return 130;
    if (key == '=') return 131;
    if (key == '\\') return 43;
    return 0;
}

// The scan codes of Alt with the keys that have a control byte of their own.
inline constexpr std::uint8_t kAltEscapeScan = 1;
inline constexpr std::uint8_t kAltBackspaceScan = 14;
inline constexpr std::uint8_t kAltEnterScan = 28;
inline constexpr std::uint8_t kAltTabScan = 165;
inline constexpr std::uint8_t kCtrlTabScan = 148;
inline constexpr std::uint8_t kShiftTabScan = 15;
// Ctrl+2 (Ctrl+@): the PC reports the byte 0 with scan code 3.
inline constexpr std::uint8_t kCtrlAtScan = 3;

// Ctrl with the key that carries `key`: the control byte, or nothing when
// the PC gives that combination no character (Ctrl+2 is handled apart).
constexpr std::optional<std::uint8_t> ctrlByteOfKey(char key) {
    if (key >= 'a' && key <= 'z') return static_cast<std::uint8_t>(key - 'a' + 1);
    switch (key) {
        case '[': return 27;
        case '\\': return 28;
        case ']': return 29;
        case '6': return 30;
        case '-': return 31;
        case ' ': return 32;
        default: return std::nullopt;
    }
}

// The ЙЦУКЕН layout on the US keys, so that Alt and Ctrl with a Cyrillic
// letter report the key it sits on (Alt+Ф is Alt+A, Ctrl+С is Ctrl+C).
constexpr std::optional<char> keyOfRussianLetter(char32_t c) {
    if (c == U'ё' || c == U'Ё') return '`';
    if (c >= U'А' && c <= U'Я') c += U'а' - U'А';
    if (c < U'а' || c > U'я') return std::nullopt;
    // а б в г д е ж з и й к л м н о п р с т у ф х ц ч ш щ ъ ы ь э ю я
    constexpr char keys[] = "f,dult;pbqrkvyjghcnea[wxio]sm'.z";
    return keys[c - U'а'];
}

// Upper case for the letters a shifted key types when the terminal sends
// only the unshifted key.
constexpr char32_t shiftedLetter(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= U'а' && c <= U'я') return c - U'а' + U'А';
    if (c == U'ё') return U'Ё';
    return c;
}

constexpr bool isLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= U'а' && c <= U'я') ||
           (c >= U'А' && c <= U'Я') || c == U'ё' || c == U'Ё';
}

// The US-layout character that Shift types on an unshifted key.
constexpr char32_t shiftedSymbol(char32_t c) {
    constexpr char pairs[] = "1!2@3#4$5%6^7&8*9(0)-_=+[{]};:'\"`~\\|,<.>/?";
    for (std::size_t i = 0; i + 1 < sizeof pairs; i += 2)
        if (c == static_cast<unsigned char>(pairs[i])) return static_cast<unsigned char>(pairs[i + 1]);
    return shiftedLetter(c);
}

// kitty keyboard protocol: the key numbers of keys without a character.
namespace kitty {
inline constexpr char32_t kEscape = 27;
inline constexpr char32_t kEnter = 13;
inline constexpr char32_t kTab = 9;
inline constexpr char32_t kBackspace = 127;
inline constexpr char32_t kCapsLock = 57358;
inline constexpr char32_t kPause = 57362;
inline constexpr char32_t kFunction13 = 57376;   // F13 .. F35 up to 57398
inline constexpr char32_t kKeypad0 = 57399;      // KP_0 .. KP_9 up to 57408
inline constexpr char32_t kKeypadDecimal = 57409;
inline constexpr char32_t kKeypadBegin = 57427;
inline constexpr char32_t kLeftShift = 57441;    // the modifier keys up to 57454
inline constexpr char32_t kIsoLevel5Shift = 57454;
inline constexpr char32_t kPrivateFirst = 57344;  // kitty's functional keys
inline constexpr char32_t kPrivateLast = 63743;
}  // namespace kitty

}  // namespace shuntcalc::detail
