/*
 * Turns a write's errno into a stored message and a ProgramEnd exception.
 */
#include "console/ends/output_failure.h"

#include <cerrno>
#include <cstring>

#include "base/program_end.h"

namespace shuntcalc {

std::string outputFailureMessage(int error) {
    return std::string("shuntcalc: cannot write the output: ") + std::strerror(error);
}

void OutputFailure::take(int error) {
    // Recorded before throwing, so failed() already holds during unwinding.
    failed_ = true;
    message_ = outputFailureMessage(error);
    throw ProgramEnd{1, message_};
}

}  // namespace shuntcalc
