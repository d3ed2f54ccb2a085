#pragma once
// A write of the program's output that fails for good (a full disk, a closed
// descriptor, a terminal that has gone) ends the program with status 1 and
// the reason on standard error: a script must be able to tell that the
// results it asked for were lost. A pipe whose reader has gone ends the
// program by SIGPIPE, as for any filter, before the write returns; with
// SIGPIPE ignored (or blocked) the write fails with EPIPE, and the results
// are lost as surely as on a full disk.

#include <string>

namespace shuntcalc {

// "shuntcalc: cannot write the output: <what errno `error` says>".
std::string outputFailureMessage(int error);

// Remembers the first failure, so that everything written after it is
// dropped without a second report.
class OutputFailure {
public:
    bool failed() const { return failed_; }
    // Empty when nothing failed.
    const std::string& message() const { return message_; }
    // A write failed with errno `error`: throws ProgramEnd (status 1, the message).
    void take(int error);

private:
    bool failed_ = false;
    std::string message_;
};

}  // namespace shuntcalc
