#pragma once
// A write of the program's output that fails for good (a full disk, a closed
// descriptor, a terminal that has gone) ends the program with status 1 and
// the reason on standard error: a script must be able to tell that the
// results it asked for were lost. A pipe whose reader has gone is no such
// failure: SIGPIPE ends the program, and with SIGPIPE ignored the output
// simply stops, as for any filter.

#include <string>

namespace shuntcalc {

// "shuntcalc: cannot write the output: <what errno `error` says>".
std::string outputFailureMessage(int error);

// Remembers the first failure, so that everything written after it is
// dropped without a second report.
class OutputFailure {
public:
    bool failed() const { return failed_; }
    // Empty when nothing failed, or only a pipe was closed.
    const std::string& message() const { return message_; }
    // A write failed with errno `error`: throws ProgramEnd (status 1, the
    // message), except for a closed pipe (EPIPE), where it returns.
    void take(int error);

private:
    bool failed_ = false;
    std::string message_;
};

}  // namespace shuntcalc
