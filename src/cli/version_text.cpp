#include "cli/options.h"

namespace shuntcalc::cli {

std::string versionText() {
    return "shuntcalc " SHUNTCALC_VERSION "\n" SHUNTCALC_COPYRIGHT "\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace shuntcalc::cli
