#pragma once
// The names a mistyped option may have meant: "--frmat" is answered with
// "did you mean '--format'?".

#include <span>
#include <string>
#include <string_view>

namespace shuntcalc::cli {

// "; did you mean '--format'?" for the names nearest to an unknown one, in
// the order of names, or nothing when none is near. Two edits make a near
// name, one for the two-letter codes: two edits turn any code into any
// other. The written name is compared in lower case.
std::string suggestion(std::span<const std::string_view> names, std::string_view written);

}  // namespace shuntcalc::cli
