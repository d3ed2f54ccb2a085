// Output that cannot be written: the page writer and the terminal presenter
// end the program with the reason (status 1) on a full disk or a closed
// descriptor, or a pipe whose reader has gone while SIGPIPE is ignored,
// report it once, and drop whatever comes after.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "console/ends/page_display.h"
#include "console/ends/terminal_display.h"
#include "base/program_end.h"
#include "console/screen/cp866.h"

namespace shuntcalc {
namespace {

Frame textFrame() {
    Frame frame;
    for (auto& row : frame.cells)
        for (Cell& cell : row) cell = {' ', 0x1E};
    const std::string text = cp866("Сопpотивление шунта, Ом = ");
    for (std::size_t i = 0; i < text.size(); ++i) frame.cells[0][i] = {static_cast<std::uint8_t>(text[i]), 0x1E};
    return frame;
}

// An output descriptor that fails in a known way; closed again at the end.
struct BrokenOutput {
    const char* what;
    std::function<int()> open;  // the descriptor to write to
    std::string reason;         // in the message
};

int fullDisk() { return ::open("/dev/full", O_WRONLY | O_CLOEXEC); }

int closedDescriptor() {
    int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::close(fd);
    return fd;
}

int pipeWithoutReader() {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    ::close(fds[0]);
    return fds[1];
}

const BrokenOutput kOutputs[] = {
    {"a full disk", fullDisk, "No space left on device"},
    {"a closed descriptor", closedDescriptor, "Bad file descriptor"},
    // With SIGPIPE ignored, as here: the results are lost all the same.
    {"a pipe whose reader has gone", pipeWithoutReader, "Broken pipe"},
};

// Runs `write` twice on the display and checks what each end of the
// program would see: a ProgramEnd the first time, silence the second.
void expectFailureReported(const BrokenOutput& output, const std::function<void()>& write,
                           const std::function<std::string()>& failure) {
    SCOPED_TRACE(output.what);
    try {
        write();
        ADD_FAILURE() << "the failed write went unreported";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 1);
        EXPECT_EQ(end.message, "shuntcalc: cannot write the output: " + output.reason);
    }
    EXPECT_EQ(failure(), "shuntcalc: cannot write the output: " + output.reason);
    EXPECT_NO_THROW(write()) << "a failure is reported once";
}

class OutputFailure : public ::testing::Test {
protected:
    // With SIGPIPE at its default the test itself would die of the closed pipe.
    void SetUp() override { oldPipe_ = ::signal(SIGPIPE, SIG_IGN); }
    void TearDown() override { ::signal(SIGPIPE, oldPipe_); }
    sighandler_t oldPipe_ = SIG_DFL;
};

TEST_F(OutputFailure, ThePageWriterEndsTheProgramWithTheReason) {
    for (const BrokenOutput& output : kOutputs) {
        const int fd = output.open();
        PageDisplay pages(fd);
        const Frame frame = textFrame();
        expectFailureReported(output, [&] { pages.aboutToClear(frame); }, [&] { return pages.failure(); });
        pages.finish(frame);
        EXPECT_FALSE(pages.failure().empty()) << "the last page does not clear the failure";
        ::close(fd);
    }
}

TEST_F(OutputFailure, TheTerminalPresenterEndsTheProgramWithTheReason) {
    for (const BrokenOutput& output : kOutputs) {
        const int fd = output.open();
        TerminalDisplay tty(fd);
        Frame frame = textFrame();
        expectFailureReported(
            output,
            [&] {
                frame.cells[1][0].ch = frame.cells[1][0].ch == 'a' ? 'b' : 'a';  // something new to draw
                tty.present(frame);
            },
            [&] { return tty.failure(); });
        EXPECT_NO_THROW(tty.bell());
        ::close(fd);
    }
}

}  // namespace
}  // namespace shuntcalc
