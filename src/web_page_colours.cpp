// Writes the web page's colours (site/pc_colours.js) from the presenter's
// own table, run under node at build time: the page's theme, and its
// reading of the screen's colours back as PC numbers, then hold the very
// colours the program sends instead of a copy of them.
#include <cstdio>

#include "console/ends/pc_colours.h"

namespace {

void writeList(std::FILE* out, const char* name, const int (&values)[16]) {
    std::fprintf(out, "export const %s = [", name);
    for (int i = 0; i < 16; ++i) std::fprintf(out, i == 0 ? "%d" : ", %d", values[i]);
    std::fprintf(out, "];\n");
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace shuntcalc;
    if (argc != 2) {
        std::fprintf(stderr, "usage: web_page_colours OUTPUT.js\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Written by the build from src/console/ends/pc_colours.h, the colours the\n"
                      "// program sends; not to be edited.\n\n");
    std::fprintf(out, "// The 16 PC text colours by their PC numbers (0 black, 1 blue, ... 14 yellow,\n"
                      "// 15 white), as [red, green, blue].\n");
    std::fprintf(out, "export const PC_COLOURS = [\n");
    for (const Rgb& rgb : kPcColours) std::fprintf(out, "    [%d, %d, %d],\n", rgb.red, rgb.green, rgb.blue);
    std::fprintf(out, "];\n\n");
    // A PC colour from 8 on is the bright one of its base colour, as the
    // presenter sends it (SGR 90 to 97).
    int ansiToPc[16] = {};
    for (int pc = 0; pc < 16; ++pc) ansiToPc[ansiColour(pc) + (pc < 8 ? 0 : 8)] = pc;
    std::fprintf(out, "// The terminal's 16 colours in ANSI order (black, red, green, yellow, blue,\n"
                      "// magenta, cyan, white, then the bright ones): the PC colour each one is.\n");
    writeList(out, "ANSI_TO_PC", ansiToPc);
    return std::fclose(out) == 0 ? 0 : 1;
}
