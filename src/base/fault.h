#pragma once
// A fault is an arithmetic or console error that ends the program. It is
// thrown as an exception so that the statement raising it never completes
// and nothing after it runs; the top of the program routes it to the fault
// exit.

#include <exception>

namespace shuntcalc {

inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;

class Fault : public std::exception {
public:
    explicit Fault(int number, const void* address = nullptr) noexcept
        : number_(number), address_(address) {}
    int number() const noexcept { return number_; }
    // Where in the program the fault was raised, for the default error report.
    const void* address() const noexcept { return address_; }
    // The error text of the number: "Illegal function call", "Overflow", "Division by zero".
    const char* what() const noexcept override;

private:
    int number_;
    const void* address_;
};

[[noreturn]] void raiseFault(int number);

// Text for an error number (an unknown number gives "Unprintable error").
const char* faultText(int number) noexcept;

}  // namespace shuntcalc
