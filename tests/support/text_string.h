#pragma once
// A text constant (screens/texts.h holds them as std::string_view) as a
// std::string, so that a test can join texts and numbers with + into the
// row it expects.

#include <string>
#include <string_view>

namespace shuntcalc::testing {

inline std::string s(std::string_view text) { return std::string(text); }

}  // namespace shuntcalc::testing
