// Every screen of the program on a terminal that speaks an 8-bit charset:
// none may send a byte of 0x80..0x9F, which such a terminal takes as a C1
// control (0x84 moves down a row, 0x85 starts a new line) instead of a
// character. Written to a file, the same screens keep the charset's bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/ends/page_display.h"
#include "console/ends/terminal_display.h"
#include "base/fault.h"
#include "control/fault_exit.h"
#include "control/program.h"
#include "screens/texts.h"
#include "support/program_fixture.h"

namespace shuntcalc {
namespace {

using testing::rowText;

// A file that the displays write to and that is read back whole.
class OutputFile {
public:
    OutputFile() : file_(std::tmpfile()) {}
    ~OutputFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    int fd() const { return ::fileno(file_); }
    std::string contents() const {
        std::string all;
        char buf[4096];
        ssize_t n;
        for (off_t at = 0; (n = ::pread(fd(), buf, sizeof buf, at)) > 0; at += n) all.append(buf, static_cast<std::size_t>(n));
        return all;
    }

private:
    std::FILE* file_;
};

std::vector<int> c1BytesIn(const std::string& bytes) {
    std::vector<int> found;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 && u <= 0x9F) found.push_back(u);
    }
    return found;
}

class EightBitScreens : public testing::ProgramFixture {
protected:
    // Every screen the program shows on one run: the start-up dialog with a
    // line of each kind refused ("Redo from start", "Overflow", "Type
    // mismatch"), the results with the edit menu, the credits box, and the
    // error report of a fault.
    std::vector<Frame> everyScreen() {
        keys.push("abc\r1e39\r40000%\r0.001\r10\r50\r0\rcu**x\x1b");
        runProgram();
        std::vector<Frame> frames = display.presented;
        frames.insert(frames.end(), display.cleared.begin(), display.cleared.end());

        testing::startProgramState(&display, &keys);  // a fresh start for the fault's report
        display.terminal = false;
        routeFault(Fault(kIllegalFunctionCall));
        frames.push_back(currentFrame());
        return frames;
    }

    static bool anyRowIs(const std::vector<Frame>& frames, std::string_view text) {
        for (const Frame& frame : frames)
            for (int row = 1; row <= kRows; ++row)
                if (rowText(frame, row) == text) return true;
        return false;
    }
};

TEST_F(EightBitScreens, NoScreenSendsAC1ByteToThe8BitTerminal) {
    const std::vector<Frame> frames = everyScreen();
    for (std::string_view shown : {std::string_view("Redo from start"), std::string_view("Overflow"),
                                   std::string_view("Type mismatch"), texts::kBoxTop, texts::kBoxBottom,
                                   texts::kMenuExit})
        ASSERT_TRUE(anyRowIs(frames, shown)) << "no screen shows " << shown;

    for (const char* charset : {"KOI8-R", "CP866", "ISO-8859-5"}) {
        OutputFile out;
        {
            TerminalDisplay tty(out.fd(), charset);
            for (const Frame& frame : frames) tty.present(frame);
        }
        const std::string sent = out.contents();
        ASSERT_FALSE(sent.empty()) << charset;
        EXPECT_EQ(c1BytesIn(sent), std::vector<int>{}) << charset;
    }
}

TEST_F(EightBitScreens, TextOutputKeepsTheCharsetsOwnBytes) {
    // KOI8-R draws the credits box with 0x80..0x85 and CP866 has its capital
    // letters there: in a file those are the right bytes, and they stay.
    struct Case {
        const char* charset;
        std::u32string shown;
    };
    const Case cases[] = {
        {"KOI8-R", U" ┌──"},
        {"CP866", U" Медь:"},
    };
    const std::vector<Frame> frames = everyScreen();
    for (const Case& c : cases) {
        OutputFile out;
        PageDisplay page(out.fd(), c.charset);
        for (const Frame& frame : frames) page.aboutToClear(frame);
        Charset charset(c.charset);
        std::string expected;
        for (char32_t ch : c.shown) expected += charset.encode(ch);
        ASSERT_NE(c1BytesIn(expected), std::vector<int>{}) << c.charset;
        EXPECT_NE(out.contents().find(expected), std::string::npos) << c.charset;
    }
}

}  // namespace
}  // namespace shuntcalc
