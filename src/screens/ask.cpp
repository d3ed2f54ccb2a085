/*
 * Re-encodes UTF-8 prompts for the code-page-866 number prompt.
 */
#include "screens/ask.h"

#include "console/prompt/prompt.h"
#include "console/screen/cp866.h"

namespace shuntcalc {

// The converted temporary outlives every re-prompt inside promptNumber.
float ask(std::string_view utf8Prompt) { return promptNumber(cp866(utf8Prompt)); }

}  // namespace shuntcalc
