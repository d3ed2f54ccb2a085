#include "screens/session.h"

#include <utility>

#include "compute/sizing.h"

namespace shuntcalc {

// Static storage: every number starts as +0.0 and every code text empty.
ParamSet params;

void computeSizing() {
    SizingResult result = sizeShunt(params, sizingCaseFor(params));
    params = std::move(result.params);
    if (result.fault) throw *result.fault;
}

}  // namespace shuntcalc
