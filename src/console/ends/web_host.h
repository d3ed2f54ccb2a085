#pragma once
// The five calls into the web host, the JavaScript that runs the program in
// a browser (globalThis.shuntcalcHost). Nothing else of the web end talks
// to JavaScript.

#include <string>
#include <string_view>

namespace shuntcalc::host {

// Terminal output, the presenter's bytes unchanged; the host copies them.
void write(std::string_view bytes);
// Waits (timeoutMs < 0: without limit) until the host has keys, encoded as
// a kitty terminal sends them; "" when the time ran out. The program's
// stack is saved meanwhile and control returns to the host (Asyncify).
std::string readKeys(int timeoutMs);
void bell();
// The results screen's rows as UTF-8 text, for the page's Copy results: the
// program has just drawn them, and they go out with the next write.
void results(std::string_view text);
// The program has ended with this status, in the way `ending` names
// ("escape", "fault", "break", "error"), with `detail` (the fault's text, the
// error's message) for the host to show; the host keeps the last screen.
void exit(int status, std::string_view ending, std::string_view detail);

}  // namespace shuntcalc::host
