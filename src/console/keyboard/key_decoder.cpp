#include "console/keyboard/key_decoder.h"

#include <array>
#include <cstdint>
#include <optional>

#include "console/screen/cp866.h"
#include "console/keyboard/key_table.h"

namespace shuntcalc {

// One byte at a time; the bytes of the sequence being read wait in buffer_.
enum class KeyDecoder::State : unsigned char {
    Ground,            // between keys
    Utf8,              // inside a multi-byte character (after an Alt Esc, perhaps)
    Escape,            // after Esc: a lone Esc, Alt with a key, or a sequence
    EscapeEscape,      // after Esc Esc: rxvt's Alt before a sequence, or two Escs
    CsiEntry,          // after Esc [
    CsiParams,         // in the parameter bytes 0x30..0x3F
    CsiIntermediates,  // in the intermediate bytes 0x20..0x2F
    CsiDiscard,        // a sequence too long or malformed, skipped up to its final byte
    LinuxFunction,     // after Esc [ [: the Linux console's F1..F5
    Ss3,               // after Esc O, perhaps with a modifier parameter
};

namespace {

using detail::Modifiers;
using detail::PadKey;

// No terminal sends a key sequence this long; a longer one is noise (or an
// attack) and is skipped rather than stored.
constexpr std::size_t kMaxSequence = 64;
constexpr std::size_t kMaxSs3 = 16;

constexpr char kEsc = '\x1b';
constexpr Key kEscKey = characterKey(27);
constexpr Key kInertKey{KeyKind::Inert, 0, 0};
constexpr Key kUnmappableKey{KeyKind::Unmappable, 0, 0};
constexpr Key kModifierOnlyKey{KeyKind::ModifierOnly, 0, 0};
constexpr Key kBreakKey{KeyKind::Break, 0, 0};
constexpr std::uint8_t kAltLeftBracketScan = 26;
constexpr std::uint8_t kAltOScan = 24;

constexpr bool isParameterByte(unsigned char b) { return b >= 0x30 && b <= 0x3F; }
constexpr bool isIntermediateByte(unsigned char b) { return b >= 0x20 && b <= 0x2F; }
constexpr bool isFinalByte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
constexpr bool isDigit(unsigned char b) { return b >= '0' && b <= '9'; }

// A typed character. The code page's glyphs for the control codes (♪ is 13,
// ← is 27) are not taken back: typed, they would act as Enter or Esc.
Key characterOf(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return characterKey(static_cast<std::uint8_t>(c));
    if (c < 0x80) return kUnmappableKey;
    const std::optional<std::uint8_t> byte = unicodeToCp866(c);
    if (!byte || *byte < 0x20) return kUnmappableKey;
    return characterKey(*byte);
}

// A control byte as it comes. DEL is what most terminals send for
// Backspace; the byte 0 comes from Ctrl+2 (Ctrl+@, Ctrl+Space). A terminal
// keyboard sends a line feed for Enter (alacritty's keypad Enter) or Ctrl+J,
// which shells also take as Enter; the terminals that tell Ctrl+Enter apart
// report it as a sequence of its own. From a pipe or a file it ends a line
// (a here-doc, printf '...\n'); CR LF there is taken as one Enter by step.
Key controlKey(unsigned char b) {
    if (b == 0) return scanCodeKey(detail::kCtrlAtScan);
    if (b == 0x7F) return characterKey(8);
    if (b == '\n') return characterKey(13);
    return characterKey(b);
}

// The physical key of a character, for Alt and Ctrl: a US-layout character
// or a Cyrillic letter on the ЙЦУКЕН layout.
std::optional<char> keyOf(char32_t c) {
    if (std::optional<char> key = detail::baseKeyOf(c)) return key;
    return detail::keyOfRussianLetter(c);
}

Key altKeyOf(char32_t c) {
    const std::optional<char> key = keyOf(c);
    if (!key) return kInertKey;
    if (*key == ' ') return characterKey(' ');  // Alt+Space types a blank on the PC
    const std::uint8_t scan = detail::altScanOfKey(*key);
    return scan != 0 ? scanCodeKey(scan) : kInertKey;
}

// Esc before a control byte: xterm, rxvt and the Linux console send Ctrl+Alt
// with a key as Esc and the key's control byte (Ctrl+Alt+A is Esc 0x01). Alt
// wins over Ctrl on the PC, so this is Alt with that key; LF, which stands
// for Ctrl+Enter, makes Alt+Enter.
Key altControlKeyOf(unsigned char b) {
    if (b == '\n') return scanCodeKey(detail::kAltEnterScan);
    if (b == 0) return altKeyOf('2');
    if (b <= 26) return altKeyOf(static_cast<char32_t>('a' + b - 1));
    constexpr char keys[] = "\\]6-";  // the keys of the bytes 28 to 31
    if (b >= 28 && b <= 31) return altKeyOf(static_cast<unsigned char>(keys[b - 28]));
    return kInertKey;  // 27 never comes here: Esc Esc is a state of its own
}

Key ctrlKeyOf(char32_t c) {
    const std::optional<char> key = keyOf(c);
    if (!key) return kInertKey;
    if (*key == '2') return scanCodeKey(detail::kCtrlAtScan);
    const std::optional<std::uint8_t> byte = detail::ctrlByteOfKey(*key);
    return byte ? characterKey(*byte) : kInertKey;
}

Key padKey(PadKey key, Modifiers mods) { return scanCodeKey(detail::padScan(key, mods)); }
Key functionKey(int number, Modifiers mods) { return scanCodeKey(detail::functionScan(number, mods)); }

// The parameters of a CSI sequence: up to 8 fields separated by ';', each
// with up to 8 sub-parameters separated by ':' (kitty's code:shifted:base
// and modifiers:event). A field left out reads as its default.
class Parameters {
public:
    explicit Parameters(std::string_view text) {
        for (auto& field : values_) field.fill(-1);
        if (!text.empty() && text[0] >= '<' && text[0] <= '?') {
            prefix_ = text[0];
            text.remove_prefix(1);
        }
        if (text.empty()) return;
        fields_ = 1;
        std::size_t sub = 0;
        for (char c : text) {
            if (isDigit(static_cast<unsigned char>(c))) {
                int& value = values_[static_cast<std::size_t>(fields_ - 1)][sub];
                value = value < 0 ? 0 : value;
                // Saturates far above any key number, so that no sequence can overflow it.
                if (value < 10'000'000) value = value * 10 + (c - '0');
                continue;
            }
            const bool fits = c == ':'   ? ++sub < kSubs
                              : c == ';' ? fields_ < static_cast<int>(kFields)
                                         : false;  // a private marker in the middle
            if (!fits) {
                valid_ = false;
                return;
            }
            if (c == ';') {
                ++fields_;
                sub = 0;
            }
        }
    }

    bool valid() const { return valid_; }
    // A marker < = > ? before the parameters: terminal replies and reports.
    bool isPrivate() const { return prefix_ != 0; }
    int count() const { return fields_; }
    int get(int field, int sub, int fallback) const {
        if (field < 0 || field >= fields_ || sub < 0 || sub >= static_cast<int>(kSubs)) return fallback;
        const int value = values_[static_cast<std::size_t>(field)][static_cast<std::size_t>(sub)];
        return value < 0 ? fallback : value;
    }

private:
    static constexpr std::size_t kFields = 8;
    static constexpr std::size_t kSubs = 8;

    std::array<std::array<int, kSubs>, kFields> values_{};
    int fields_ = 0;
    char prefix_ = 0;
    bool valid_ = true;
};

// The modifiers of field 1 ("1;5A", "15;2~", kitty's "99;5u").
Modifiers modifiersOf(const Parameters& p) { return detail::modifiersFromParameter(p.get(1, 0, 1)); }

// kitty's event type in field 1: 1 press, 2 repeat, 3 release.
bool isRelease(const Parameters& p) { return p.get(1, 1, 1) == 3; }

// The typed text of a kitty report (field `field` of `text`, one code point
// per sub-parameter), if it carries any.
bool emitText(const Parameters* text, int field, std::vector<Key>& out) {
    if (text == nullptr || text->get(field, 0, -1) < 0) return false;
    for (int sub = 0; text->get(field, sub, -1) >= 0; ++sub)
        out.push_back(characterOf(static_cast<char32_t>(text->get(field, sub, 0))));
    return true;
}

// The keypad with Num Lock off works the cursor pad: KP_0 Insert, KP_1 End ...
// A report with a Num Lock state says which; one without (foot) says it by
// the text it carries, which is handled before this.
void emitKittyKeypad(char32_t code, Modifiers mods, std::vector<Key>& out) {
    namespace kitty = detail::kitty;
    constexpr std::array<std::optional<PadKey>, 10> digitPad{
        PadKey::Insert, PadKey::End,  PadKey::Down, PadKey::PageDown, PadKey::Left,
        std::nullopt,   PadKey::Right, PadKey::Home, PadKey::Up,      PadKey::PageUp};
    const bool typesDigit = mods.numLock && !mods.shift;
    if (code < kitty::kKeypadDecimal) {
        const auto digit = static_cast<std::size_t>(code - kitty::kKeypad0);
        if (typesDigit) return out.push_back(characterKey(static_cast<std::uint8_t>('0' + digit)));
        const std::optional<PadKey> pad = digitPad[digit];
        return out.push_back(pad ? padKey(*pad, mods) : kInertKey);
    }
    if (code == kitty::kKeypadDecimal)
        return out.push_back(typesDigit ? characterKey('.') : padKey(PadKey::Delete, mods));
    switch (code - kitty::kKeypadDecimal) {
        case 1: return out.push_back(characterKey('/'));
        case 2: return out.push_back(characterKey('*'));
        case 3: return out.push_back(characterKey('-'));
        case 4: return out.push_back(characterKey('+'));
        case 5: return out.push_back(characterKey(mods.ctrl ? 10 : 13));  // KP_ENTER
        case 6: return out.push_back(characterKey('='));
        case 7: return out.push_back(characterKey(','));
        case 8: return out.push_back(padKey(PadKey::Left, mods));
        case 9: return out.push_back(padKey(PadKey::Right, mods));
        case 10: return out.push_back(padKey(PadKey::Up, mods));
        case 11: return out.push_back(padKey(PadKey::Down, mods));
        case 12: return out.push_back(padKey(PadKey::PageUp, mods));
        case 13: return out.push_back(padKey(PadKey::PageDown, mods));
        case 14: return out.push_back(padKey(PadKey::Home, mods));
        case 15: return out.push_back(padKey(PadKey::End, mods));
        case 16: return out.push_back(padKey(PadKey::Insert, mods));
        case 17: return out.push_back(padKey(PadKey::Delete, mods));
        default: return out.push_back(kInertKey);  // KP_BEGIN, the centre key
    }
}

// A key with a number: kitty's CSI code[:shifted[:base]];mods[:event];text u,
// and xterm's CSI 27;mods;code ~ (modifyOtherKeys). `text` is the field of
// the typed text's code points, or -1.
void emitNumberedKey(char32_t code, int shifted, int base, Modifiers mods, const Parameters* text,
                     int textField, std::vector<Key>& out) {
    namespace kitty = detail::kitty;
    if (code >= kitty::kLeftShift && code <= kitty::kIsoLevel5Shift) return out.push_back(kModifierOnlyKey);
    if (code == kitty::kPause) return out.push_back(mods.ctrl ? kBreakKey : kInertKey);
    if (code >= kitty::kKeypad0 && code <= kitty::kKeypadBegin) {
        // A keypad key that types something is that character.
        if (!mods.alt && !mods.ctrl && emitText(text, textField, out)) return;
        return emitKittyKeypad(code, mods, out);
    }
    if (code >= kitty::kPrivateFirst && code <= kitty::kPrivateLast) return out.push_back(kInertKey);

    switch (code) {
        case kitty::kEscape:
            return out.push_back(mods.alt ? scanCodeKey(detail::kAltEscapeScan) : kEscKey);
        case kitty::kEnter:
            if (mods.alt) return out.push_back(scanCodeKey(detail::kAltEnterScan));
            return out.push_back(characterKey(mods.ctrl ? 10 : 13));
        case kitty::kTab:
            if (mods.alt) return out.push_back(scanCodeKey(detail::kAltTabScan));
            if (mods.ctrl) return out.push_back(scanCodeKey(detail::kCtrlTabScan));
            return out.push_back(mods.shift ? scanCodeKey(detail::kShiftTabScan) : characterKey(9));
        case kitty::kBackspace:
        case 8:
            return out.push_back(mods.alt ? scanCodeKey(detail::kAltBackspaceScan) : characterKey(8));
        default:
            break;
    }

    // With Alt or Ctrl the key counts, not the letter: the base-layout key
    // when the terminal reports it (Ctrl+С on a Cyrillic layout is Ctrl+C).
    if (mods.alt || mods.ctrl) {
        const char32_t key = base >= 0 ? static_cast<char32_t>(base) : code;
        return out.push_back(mods.alt ? altKeyOf(key) : ctrlKeyOf(key));
    }
    if (emitText(text, textField, out)) return;
    char32_t typed = code;
    if (mods.shift && shifted >= 0) {
        typed = static_cast<char32_t>(shifted);
    } else if (detail::isLetter(code)) {
        if (mods.shift != mods.capsLock) typed = detail::shiftedLetter(code);
    } else if (mods.shift) {
        typed = detail::shiftedSymbol(code);
    }
    out.push_back(characterOf(typed));
}

// The legacy keys of the CSI n ~ form: xterm, VTE, screen, tmux and the Linux
// console (1 and 4 for Home and End), rxvt (7 and 8, 11 to 15 for F1 to F5).
// The numbers 25 to 34 are F13 to F20, which rxvt and the Linux console send
// for Shift with F3 to F10.
void emitTildeKey(int number, Modifiers mods, std::vector<Key>& out) {
    switch (number) {
        case 1: case 7: return out.push_back(padKey(PadKey::Home, mods));
        case 2: return out.push_back(padKey(PadKey::Insert, mods));
        case 3: return out.push_back(padKey(PadKey::Delete, mods));
        case 4: case 8: return out.push_back(padKey(PadKey::End, mods));
        case 5: return out.push_back(padKey(PadKey::PageUp, mods));
        case 6: return out.push_back(padKey(PadKey::PageDown, mods));
        case 11: case 12: case 13: case 14: case 15: return out.push_back(functionKey(number - 10, mods));
        case 17: case 18: case 19: case 20: case 21: return out.push_back(functionKey(number - 11, mods));
        case 23: case 24: return out.push_back(functionKey(number - 12, mods));
        default: break;
    }
    constexpr std::array<int, 8> shiftedFunctions{25, 26, 28, 29, 31, 32, 33, 34};
    for (std::size_t i = 0; i < shiftedFunctions.size(); ++i) {
        if (number != shiftedFunctions[i]) continue;
        mods.shift = true;
        return out.push_back(functionKey(static_cast<int>(i) + 3, mods));
    }
    // Anything else (paste brackets 200/201, unknown keys) is no key press.
}

// The letter-ended forms: CSI A..D, H, F, E, G, P..S, Z, with "1;m" for modifiers.
void emitLetterKey(unsigned char final, Modifiers mods, std::vector<Key>& out) {
    switch (final) {
        case 'A': return out.push_back(padKey(PadKey::Up, mods));
        case 'B': return out.push_back(padKey(PadKey::Down, mods));
        case 'C': return out.push_back(padKey(PadKey::Right, mods));
        case 'D': return out.push_back(padKey(PadKey::Left, mods));
        case 'H': return out.push_back(padKey(PadKey::Home, mods));
        case 'F': return out.push_back(padKey(PadKey::End, mods));
        case 'E': case 'G': return out.push_back(kInertKey);  // the keypad's centre key (Linux: G)
        case 'P': case 'Q': case 'R': case 'S': return out.push_back(functionKey(final - 'P' + 1, mods));
        case 'Z': return out.push_back(scanCodeKey(detail::kShiftTabScan));
        default: return;
    }
}

// st sends three editing keys as the control functions a program would send
// to a terminal for them: Insert as "insert mode on", Delete as "delete
// character", Ctrl+End as "erase to the end of the screen".
struct EditingFunction {
    std::string_view params;
    unsigned char final;
    PadKey key;
    bool ctrl;
};
constexpr std::array<EditingFunction, 3> kEditingFunctions{{
    {"4", 'h', PadKey::Insert, false},
    {"", 'P', PadKey::Delete, false},
    {"", 'J', PadKey::End, true},
}};

// A complete CSI sequence: `params` between "[" and the final byte. Under
// the kitty protocol F1 to F4 are Esc [ P to S, and Esc [ P is no Delete.
void emitCsi(std::string_view params, unsigned char final, bool alt, bool kittyProtocol, std::vector<Key>& out) {
    for (const EditingFunction& f : kEditingFunctions) {
        if (kittyProtocol || f.final != final || f.params != params) continue;
        return out.push_back(padKey(f.key, {.alt = alt, .ctrl = f.ctrl}));
    }
    const Parameters p(params);
    // A private marker means a reply or report (kitty flags "?1u", device
    // attributes "?62;22c", mouse "<0;1;1M"), never a key.
    if (!p.valid() || p.isPrivate() || isRelease(p)) return;
    Modifiers mods = modifiersOf(p);
    mods.alt = mods.alt || alt;
    switch (final) {
        case 'u': {
            const int code = p.get(0, 0, -1);
            if (code < 0) return;
            return emitNumberedKey(static_cast<char32_t>(code), p.get(0, 1, -1), p.get(0, 2, -1), mods, &p, 2,
                                   out);
        }
        case '~': {
            const int number = p.get(0, 0, -1);
            if (number == 27) {  // xterm modifyOtherKeys: CSI 27;mods;code ~
                const int code = p.get(2, 0, -1);
                if (code < 0) return;
                return emitNumberedKey(static_cast<char32_t>(code), -1, -1, mods, nullptr, -1, out);
            }
            return emitTildeKey(number, mods, out);
        }
        case '^': case '@':  // rxvt: Ctrl, Ctrl+Shift
            if (p.count() != 1) return;
            mods.ctrl = true;
            mods.shift = final == '@';
            return emitTildeKey(p.get(0, 0, -1), mods, out);
        case 'a': case 'b': case 'c': case 'd':  // rxvt: Shift with an arrow
            if (p.count() != 0) return;
            mods.shift = true;
            return emitLetterKey(static_cast<unsigned char>(final - 'a' + 'A'), mods, out);
        default:
            // "1;2R" is Shift+F3 and "5;12R" a cursor position report: only 1 leads a key.
            if (p.get(0, 0, 1) != 1) return;
            return emitLetterKey(final, mods, out);
    }
}

// SS3 forms: application-mode cursor keys, F1..F4, the application keypad,
// rxvt's Ctrl with arrows (Esc O a..d), old xterm's "Esc O 2 P".
void emitSs3(std::string_view params, unsigned char final, bool alt, std::vector<Key>& out) {
    const Parameters p(params);
    if (!p.valid() || p.isPrivate()) return;
    Modifiers mods = detail::modifiersFromParameter(p.count() >= 2 ? p.get(1, 0, 1) : p.get(0, 0, 1));
    mods.alt = mods.alt || alt;
    if (final >= 'a' && final <= 'd') {
        mods.ctrl = true;
        return emitLetterKey(static_cast<unsigned char>(final - 'a' + 'A'), mods, out);
    }
    // The application keypad. st sends the keypad's arrows (2, 4, 6 and 8
    // with Num Lock off) as Esc O r, t, v and x, and its digits as digits
    // with Num Lock on; the other codes are the keypad's characters.
    switch (final) {
        case 'r': return out.push_back(padKey(PadKey::Down, mods));
        case 't': return out.push_back(padKey(PadKey::Left, mods));
        case 'v': return out.push_back(padKey(PadKey::Right, mods));
        case 'x': return out.push_back(padKey(PadKey::Up, mods));
        default: break;
    }
    if (final >= 'j' && final <= 'y') {
        constexpr char keypad[] = "*+,-./0123456789";
        return out.push_back(characterKey(static_cast<std::uint8_t>(keypad[final - 'j'])));
    }
    switch (final) {
        case 'M': return out.push_back(characterKey(13));  // keypad Enter
        case 'I': return out.push_back(characterKey(9));
        case 'X': return out.push_back(characterKey('='));
        case 'Z': return;  // no key: 'Z' is Shift+Tab only after CSI
        default: return emitLetterKey(final, mods, out);
    }
}

// rxvt's Shift with an editing or function key: CSI n $.
void emitRxvtShifted(std::string_view params, bool alt, std::vector<Key>& out) {
    const Parameters p(params);
    Modifiers mods{.shift = true, .alt = alt};
    emitTildeKey(p.get(0, 0, -1), mods, out);
}

constexpr bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!isDigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::vector<Key>& out) {
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        while (!step(byte, out)) {
        }
    }
}

bool KeyDecoder::pending() const { return state_ != State::Ground; }

bool KeyDecoder::pendingEscOnly() const { return state_ == State::Escape || state_ == State::EscapeEscape; }

bool KeyDecoder::step(unsigned char b, std::vector<Key>& out) {
    // rxvt sends Alt with a cursor key as Esc before the sequence.
    const bool altPrefix = buffer_.size() >= 2 && buffer_[0] == kEsc && buffer_[1] == kEsc;
    const std::size_t introducer = altPrefix ? 3 : 2;  // bytes of "[Esc] Esc [" or "[Esc] Esc O"
    const auto toGround = [this] {
        buffer_.clear();
        state_ = State::Ground;
    };
    const auto moveTo = [this, b](State next) {
        buffer_ += static_cast<char>(b);
        state_ = next;
        return true;
    };

    // From a pipe, the line feed of CR LF is the CR's Enter already.
    const bool afterCr = afterStreamCr_;
    afterStreamCr_ = input_ == KeyInput::Stream && state_ == State::Ground && b == '\r';
    if (afterCr && b == '\n' && state_ == State::Ground) return true;

    switch (state_) {
        case State::Ground:
            if (b == 0x1B) return moveTo(State::Escape);
            if (b < 0x20 || b == 0x7F) {
                out.push_back(controlKey(b));
            } else if (b < 0x80) {
                out.push_back(characterKey(b));
            } else if (utf8SequenceLength(b) > 1) {
                return moveTo(State::Utf8);
            }
            return true;  // a byte that starts no character is dropped

        case State::Escape:
            if (input_ == KeyInput::Stream && b != '[' && b != 'O') {
                out.push_back(kEscKey);
                toGround();
                return false;
            }
            switch (b) {
                case '[': return moveTo(State::CsiEntry);
                case 'O': return moveTo(State::Ss3);
                case 0x1B: return moveTo(State::EscapeEscape);
                case 0x7F: case 0x08: out.push_back(scanCodeKey(detail::kAltBackspaceScan)); break;
                case '\r': out.push_back(scanCodeKey(detail::kAltEnterScan)); break;
                case '\t': out.push_back(scanCodeKey(detail::kAltTabScan)); break;
                default:
                    if (b >= 0x20 && b < 0x7F) {
                        out.push_back(altKeyOf(b));
                        break;
                    }
                    if (b < 0x20) {
                        out.push_back(altControlKeyOf(b));
                        break;
                    }
                    if (utf8SequenceLength(b) > 1) return moveTo(State::Utf8);
                    // A byte that cannot follow Esc: the Esc was a key of its own.
                    out.push_back(kEscKey);
                    toGround();
                    return false;
            }
            toGround();
            return true;

        case State::EscapeEscape:
            if (b == '[') return moveTo(State::CsiEntry);
            if (b == 'O') return moveTo(State::Ss3);
            out.push_back(kEscKey);
            buffer_.assign(1, kEsc);
            state_ = State::Escape;
            return false;

        case State::Utf8: {
            const bool alt = buffer_[0] == kEsc;
            const std::string_view character = std::string_view(buffer_).substr(alt ? 1 : 0);
            const auto lead = static_cast<unsigned char>(character[0]);
            const std::size_t have = character.size();
            if (!continuesUtf8(lead, have, b)) {
                toGround();  // a broken character is dropped; the byte starts afresh
                return false;
            }
            buffer_ += static_cast<char>(b);
            if (have + 1 == utf8SequenceLength(lead)) {
                const char32_t c = utf8CodePoint(std::string_view(buffer_).substr(alt ? 1 : 0));
                out.push_back(alt ? altKeyOf(c) : characterOf(c));
                toGround();
            }
            return true;
        }

        case State::CsiEntry:
            if (b == '[') return moveTo(State::LinuxFunction);
            if (isParameterByte(b)) return moveTo(State::CsiParams);
            if (isIntermediateByte(b)) return moveTo(State::CsiIntermediates);
            if (isFinalByte(b)) {
                emitCsi({}, b, altPrefix, input_ == KeyInput::KittyTerminal, out);
                toGround();
                return true;
            }
            // Esc [ and then a byte no sequence has: Alt+[ was typed.
            if (altPrefix) out.push_back(kEscKey);
            out.push_back(scanCodeKey(kAltLeftBracketScan));
            toGround();
            return false;

        case State::CsiParams:
        case State::CsiIntermediates: {
            if (buffer_.size() >= kMaxSequence) {
                buffer_.clear();
                state_ = State::CsiDiscard;
                return false;
            }
            const bool inParams = state_ == State::CsiParams;
            const std::string_view params = std::string_view(buffer_).substr(introducer);
            if (isParameterByte(b)) {
                if (inParams) return moveTo(State::CsiParams);
                buffer_.clear();  // parameters after intermediates: malformed
                state_ = State::CsiDiscard;
                return true;
            }
            if (b == '$' && inParams && allDigits(params)) {
                emitRxvtShifted(params, altPrefix, out);
                toGround();
                return true;
            }
            if (isIntermediateByte(b)) return moveTo(State::CsiIntermediates);
            if (isFinalByte(b)) {
                // No key sequence has intermediates: those are replies we did not ask for.
                if (inParams) emitCsi(params, b, altPrefix, input_ == KeyInput::KittyTerminal, out);
                toGround();
                return true;
            }
            toGround();  // a control byte or text inside a sequence: malformed, dropped
            return false;
        }

        case State::CsiDiscard:
            if (isParameterByte(b) || isIntermediateByte(b)) return true;
            state_ = State::Ground;
            return isFinalByte(b);  // the final byte ends the skipped sequence

        case State::LinuxFunction:
            if (b >= 'A' && b <= 'E') {
                Modifiers mods{.alt = altPrefix};
                out.push_back(functionKey(b - 'A' + 1, mods));
            }
            toGround();
            return isFinalByte(b);

        case State::Ss3: {
            const std::string_view params = std::string_view(buffer_).substr(introducer);
            if (isDigit(b) || b == ';') {
                if (buffer_.size() >= kMaxSs3) {
                    buffer_.clear();
                    state_ = State::CsiDiscard;
                    return true;
                }
                return moveTo(State::Ss3);
            }
            if (isFinalByte(b)) {
                emitSs3(params, b, altPrefix, out);
                toGround();
                return true;
            }
            // Esc O and then a byte no sequence has: Alt+Shift+O was typed.
            if (params.empty()) {
                if (altPrefix) out.push_back(kEscKey);
                out.push_back(scanCodeKey(kAltOScan));
            }
            toGround();
            return false;
        }
    }
    return true;
}

void KeyDecoder::flush(std::vector<Key>& out) {
    const bool altPrefix = buffer_.size() >= 2 && buffer_[0] == kEsc && buffer_[1] == kEsc;
    switch (state_) {
        case State::Escape:
            out.push_back(kEscKey);
            break;
        case State::EscapeEscape:
            out.push_back(kEscKey);
            out.push_back(kEscKey);
            break;
        // Nothing came after Esc [ or Esc O: Alt with that key was typed.
        case State::CsiEntry:
            if (altPrefix) out.push_back(kEscKey);
            out.push_back(scanCodeKey(kAltLeftBracketScan));
            break;
        case State::Ss3:
            if (buffer_.size() == (altPrefix ? 3u : 2u)) {
                if (altPrefix) out.push_back(kEscKey);
                out.push_back(scanCodeKey(kAltOScan));
            }
            break;
        default:
            break;  // a partial character or sequence is dropped
    }
    buffer_.clear();
    state_ = State::Ground;
}

}  // namespace shuntcalc
