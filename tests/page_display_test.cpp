// Screens written as plain-text pages when standard output is a file or a pipe.
#include "console/ends/page_display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "console/screen/cp866.h"

namespace shuntcalc {
namespace {

void put(Frame& frame, int row, int col, std::string_view utf8, std::uint8_t attr = 0x1E) {
    for (char c : cp866(utf8)) frame.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col++ - 1)] = {static_cast<std::uint8_t>(c), attr};
}

Frame blueFrame() {
    Frame frame;
    for (auto& row : frame.cells)
        for (Cell& cell : row) cell = {' ', 0x1E};
    return frame;
}

// The page writer on a pipe; everything written is read back.
class PageOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe(fds_), 0);
        ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    }
    void TearDown() override {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    std::string output() {
        std::string all;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fds_[0], buf, sizeof buf)) > 0) all.append(buf, static_cast<std::size_t>(n));
        return all;
    }
    int fds_[2] = {-1, -1};
};

TEST_F(PageOutput, APageIsTheTrimmedRowsWithoutTrailingEmptyRows) {
    PageDisplay pages(fds_[1]);
    struct Case {
        const char* what;
        Frame frame;
        std::string expected;
    };
    Frame text = blueFrame();
    put(text, 1, 1, "Сопpотивление шунта, Ом =  .001 ");
    put(text, 3, 35, "┌──┐");
    Frame glyphs = blueFrame();
    glyphs.cells[0][0] = {1, 0x1E};
    glyphs.cells[0][1] = {27, 0x1E};
    glyphs.cells[0][2] = {0, 0x1E};  // byte 0 shows as a blank inside a row
    glyphs.cells[0][3] = {'x', 0x1E};
    Frame bottom = blueFrame();
    put(bottom, 25, 80, "z");
    const Case cases[] = {
        {"text, an empty row between, columns kept", text,
         "Сопpотивление шунта, Ом =  .001\n\n" + std::string(34, ' ') + "┌──┐\n"},
        {"control bytes as their glyphs", glyphs, "☺← x\n"},
        {"the last cell of row 25", bottom, std::string(24, '\n') + std::string(79, ' ') + "z\n"},
        {"a blank screen", blueFrame(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(pages.pageText(c.frame), c.expected) << c.what;
}

TEST_F(PageOutput, PagesComeAtEachClearAndAtTheEndSeparatedByAFormFeedLine) {
    PageDisplay pages(fds_[1]);
    Frame first = blueFrame();
    put(first, 1, 1, "первый");
    Frame last = blueFrame();
    put(last, 2, 1, "второй");

    pages.aboutToClear(blueFrame());  // the clear at start-up: nothing shown yet, no page
    pages.present(first);             // nothing is written while a screen is still changing
    EXPECT_EQ(output(), "");
    pages.aboutToClear(first);
    pages.present(last);
    pages.finish(last);
    pages.finish(last);  // closing twice writes the last page once
    EXPECT_EQ(output(), "первый\n\f\n\nвторой\n");
}

TEST_F(PageOutput, AScreenClearedBeforeTheEndLeavesAnEmptyLastPage) {
    // The fault exit clears the results away: the last thing seen is an empty screen.
    PageDisplay pages(fds_[1]);
    Frame results = blueFrame();
    put(results, 1, 1, "Медь");
    pages.aboutToClear(results);
    pages.finish(blueFrame());
    EXPECT_EQ(output(), "Медь\n\f\n");
}

TEST_F(PageOutput, PagesAreWrittenInTheLocaleCharset) {
    PageDisplay pages(fds_[1], "KOI8-R");
    Frame frame = blueFrame();
    put(frame, 1, 1, "Ом ☺─");
    pages.finish(frame);
    EXPECT_EQ(output(), "\xEF\xCD ?\x80\n");
}

TEST_F(PageOutput, AFullNonBlockingPipeIsWaitedFor) {
    // Whoever started the program left the pipe non-blocking, and its reader
    // is slow: the page waits for room instead of being cut off.
    ::fcntl(fds_[1], F_SETFL, O_NONBLOCK);
    const std::string filler(static_cast<std::size_t>(::fcntl(fds_[1], F_GETPIPE_SZ)), 'x');
    ASSERT_EQ(::write(fds_[1], filler.data(), filler.size()), static_cast<ssize_t>(filler.size()));
    PageDisplay pages(fds_[1]);
    Frame frame = blueFrame();
    put(frame, 1, 1, "Медь");
    std::string got;
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        pollfd p{fds_[0], POLLIN, 0};
        while (got.size() < filler.size() + 9 && ::poll(&p, 1, 2000) > 0) got += output();
    });
    EXPECT_NO_THROW(pages.finish(frame));
    reader.join();
    EXPECT_EQ(pages.failure(), "");
    EXPECT_EQ(got.size(), filler.size() + 9);
    EXPECT_EQ(got.substr(filler.size()), "Медь\n") << "the page after what filled the pipe";
}

TEST_F(PageOutput, APageDisplayIsNoTerminalAndHasNoBell) {
    PageDisplay pages(fds_[1]);
    EXPECT_FALSE(pages.isTerminal());
    pages.bell();
    EXPECT_EQ(output(), "");
}

}  // namespace
}  // namespace shuntcalc
