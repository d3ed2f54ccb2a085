#pragma once

namespace shuntcalc {

// The start-up dialog on a prepared console: the four numeric prompts (rh,
// ih, th, hh), then the material code read without echo into materialCode,
// lastCode and startCode, and the material it names selected.
void askInputs();

}  // namespace shuntcalc
