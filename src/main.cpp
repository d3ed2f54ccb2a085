// Placeholder until the dialogs are wired up: the program does nothing yet.
#include <cstdio>

int main() {
    std::fputs("shuntcalc: the interactive program is not built yet\n", stderr);
    return 1;
}
