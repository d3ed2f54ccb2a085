#pragma once

#include <string>

namespace shuntcalc::cli {

// The shortest decimal that reads back to exactly this single ("0.001",
// "35.69308", "1e-05"), for JSON and CSV. Everything that writes a stored
// value as a number goes through here, so a platform without a
// floating-point to_chars needs a change in this one place.
std::string shortestDecimal(float value);

// The same text appended to out, for a writer that reuses its buffer.
void appendShortestDecimal(std::string& out, float value);

}  // namespace shuntcalc::cli
