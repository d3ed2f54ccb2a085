#pragma once
// A key press as a PC keyboard reports it: a character key gives its
// code-page-866 byte, a key without a character its PC scan code.

#include <cstdint>

namespace shuntcalc {

enum class KeyKind : std::uint8_t {
    Character,     // `byte`: a code-page-866 character, control codes included
                   // (Enter 13, Ctrl+Enter 10, Backspace 8, Tab 9, Esc 27, Ctrl+letter 1..26)
    ScanCode,      // no character: `scan` is the PC scan code (F1 59, Up 72, Alt+A 30, ...)
    Break,         // Ctrl+Break
    Unmappable,    // a character that code page 866 cannot hold: the editor beeps, raw readers skip it
    Inert,         // a key with neither a character nor a meaning (keypad centre, Caps Lock, ...)
    ModifierOnly,  // Shift, Ctrl or Alt pressed alone: ends waitKey, never queued
};

struct Key {
    KeyKind kind = KeyKind::Inert;
    std::uint8_t byte = 0;
    std::uint8_t scan = 0;
    bool operator==(const Key&) const = default;
};

constexpr Key characterKey(std::uint8_t byte) { return {KeyKind::Character, byte, 0}; }
constexpr Key scanCodeKey(std::uint8_t scan) { return {KeyKind::ScanCode, 0, scan}; }

}  // namespace shuntcalc
