#pragma once
// Thrown to end the program from deep inside a dialog (a break at a prompt,
// the keyboard input running out) so that every frame unwinds and main can
// restore the terminal before it returns the status.

#include <string>

namespace shuntcalc {

struct ProgramEnd {
    int status = 0;
    std::string message;  // written to standard error when not empty
};

// The ways the interactive program ends: Esc as the first key of a code, a
// fault, the break at a prompt, or an error (keyboard input that ran out, a
// failure inside the program).
enum class Ending { Escape, Fault, Break, Error };

// The status of an end no part of the program expected, an exception that
// reached the top ("shuntcalc: internal error: ..."): EX_SOFTWARE of
// sysexits.h.
inline constexpr int kInternalErrorStatus = 70;

}  // namespace shuntcalc
