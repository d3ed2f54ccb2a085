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

void raiseFault(int number) { throw Fault(number); }

}  // namespace shuntcalc
