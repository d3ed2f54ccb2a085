#pragma once
// The screens' colours, as the 16 PC text-mode colour numbers. The working
// colour, yellow on blue, is set at start-up; the background never changes
// after it, and every screen that draws in another colour goes back to the
// working one.

namespace shuntcalc::colors {

inline constexpr int kWorking = 14;            // yellow
inline constexpr int kWorkingBackground = 1;   // blue
inline constexpr int kMenuRule = 13;           // light magenta
inline constexpr int kMenuTitle = 11;          // light cyan
inline constexpr int kCreditsFrame = 12;       // light red
inline constexpr int kCredits = 10;            // light green

}  // namespace shuntcalc::colors
