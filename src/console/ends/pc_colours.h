#pragma once
// The PC's 16 text-mode colours: the RGB values the CGA/VGA hardware shows
// (brown is the dark yellow with its green halved), and where each stands
// among a terminal's 16 SGR colours. The presenter sends them; the web
// page's theme is written from this table at build time
// (web_page_colours.cpp), so that its palette is the same colours.

namespace shuntcalc {

struct Rgb {
    int red, green, blue;
};

inline constexpr Rgb kPcColours[16] = {
    {0, 0, 0},      {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},    {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},   {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},  {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
};

// PC attributes number the base colours blue-first (1 blue, 4 red), the
// terminal's SGR colours red-first (1 red, 4 blue): bits 0 and 2 swap. The
// result is the base colour, 0 to 7; PC colours 8 to 15 are the bright ones.
constexpr int ansiColour(int pc) {
    const int low = pc & 7;
    return (low & 2) | ((low & 1) << 2) | ((low & 4) >> 2);
}

}  // namespace shuntcalc
