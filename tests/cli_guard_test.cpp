// How the command line ends on an exception nothing on its path expects:
// out of memory with its one line and status 1, anything else as an
// internal error with status 70, each said on standard error.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "cli/command_line.h"

namespace shuntcalc::cli {
namespace {

TEST(CliGuard, AnExceptionEndsWithItsStatusAndItsReason) {
    const struct {
        const char* what;
        std::function<int()> body;
        int status;
        std::string message;
    } cases[] = {
        {"a status", [] { return 2; }, 2, ""},
        {"bad_alloc", []() -> int { throw std::bad_alloc(); }, 1, "shuntcalc: out of memory\n"},
        {"a longer array", []() -> int { throw std::bad_array_new_length(); }, 1, "shuntcalc: out of memory\n"},
        {"logic_error", []() -> int { throw std::logic_error("a broken promise"); }, 70,
         "shuntcalc: internal error: a broken promise\n"},
        {"system_error", []() -> int { throw std::system_error(EIO, std::generic_category(), "read"); }, 70,
         "shuntcalc: internal error: read: Input/output error\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const int status = runGuarded(c.body);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
    }
}

}  // namespace
}  // namespace shuntcalc::cli
