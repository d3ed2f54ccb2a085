#include "base/fault.h"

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
// A build whose code has no addresses of its own (the web build's WebAssembly,
// where the compiler would take the JavaScript stack trace apart at run time,
// which its runtime refuses unless built for it) leaves the place unknown.
[[gnu::noinline]] void raiseFault(int number) {
#if SHUNTCALC_NO_CODE_ADDRESSES
    throw Fault(number);
#else
    throw Fault(number, __builtin_return_address(0));
#endif
}

}  // namespace shuntcalc
