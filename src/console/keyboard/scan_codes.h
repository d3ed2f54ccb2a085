#pragma once
// The PC scan codes of the keys without a character: the editing block and
// the cursor pad, and F1 to F12, each alone and with Shift, Ctrl or Alt. The
// key decoder reports them and the line editor acts on them, both from here.

#include <array>
#include <cstddef>
#include <cstdint>

namespace shuntcalc {

// The keys of the editing block and the cursor pad, in scan-code order.
enum class PadKey : std::uint8_t { Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete };

struct ScanSet {
    std::uint8_t plain, shift, ctrl, alt;
};

// Shift does not change the scan code of these keys; Ctrl and Alt do. The
// values are those of the enhanced (101-key) keyboard's grey keys.
inline constexpr std::array<ScanSet, 10> kPadScans{{
    {71, 71, 119, 151},  // Home
    {72, 72, 141, 152},  // Up
    {73, 73, 132, 153},  // Page Up
    {75, 75, 115, 155},  // Left
    {77, 77, 116, 157},  // Right
    {79, 79, 117, 159},  // End
    {80, 80, 145, 160},  // Down
    {81, 81, 118, 161},  // Page Down
    {82, 82, 146, 162},  // Insert
    {83, 83, 147, 163},  // Delete
}};

// F1 to F12.
inline constexpr std::array<ScanSet, 12> kFunctionScans{{
    {59, 84, 94, 104},    {60, 85, 95, 105},    {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},    {64, 89, 99, 109},    {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112},   {68, 93, 103, 113},   {133, 135, 137, 139}, {134, 136, 138, 140},
}};

constexpr const ScanSet& padScans(PadKey key) { return kPadScans[static_cast<std::size_t>(key)]; }

// number: 1 for F1 ... 12 for F12.
constexpr const ScanSet& functionScans(int number) { return kFunctionScans[static_cast<std::size_t>(number - 1)]; }

}  // namespace shuntcalc
