#include "control/fault.h"

namespace shuntcalc {

const char* faultText(int number) noexcept {
    switch (number) {
    case kIllegalFunctionCall: return "Illegal function call";
    case kOverflow: return "Overflow";
    case kDivisionByZero: return "Division by zero";
    default: return "Unprintable error";
    }
}

const char* Fault::what() const noexcept { return faultText(number_); }

// Not inlined, so that the return address is the place that raised the fault.
[[gnu::noinline]] void raiseFault(int number) { throw Fault(number, __builtin_return_address(0)); }

}  // namespace shuntcalc
