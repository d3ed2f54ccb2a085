// The terminal presenter: what it writes, fed into a terminal emulator
// (libvterm), must show the frame; and it must write little: one write per
// present, nothing for an unchanged frame, a few bytes for an echoed key.
#include "console/ends/tty_display.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/ends/charset.h"
#include "console/screen/cp866.h"
#include "support/sample_frames.h"

#if SHUNTCALC_HAVE_VTERM
#include <vterm.h>
#endif

namespace shuntcalc {
namespace {

using testing::blueFrame;
using testing::put;
using testing::resultsFrame;

// The terminal palette's number for each PC colour 0..7 (the PC counts blue
// first, the terminal red first); the bright ones are the same plus 8.
constexpr int kTerminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool onlyPrintableOrEscape(const std::string& bytes) {
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != 0x1B) || u == 0x7F) return false;
    }
    return true;
}

bool usesAlternateScreen(const std::string& raw) {
    for (const char* mode : {"\x1b[?1049h", "\x1b[?1047h", "\x1b[?47h"})
        if (raw.find(mode) != std::string::npos) return true;
    return false;
}

// The presenter writing into one end of a packet socket: every write comes
// out of the other end as one message, so writes can be counted.
class Presenter : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds_), 0);
        ::fcntl(fds_[1], F_SETFL, O_NONBLOCK);
        display_ = std::make_unique<TtyDisplay>(fds_[0]);
    }
    void TearDown() override {
        display_.reset();
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    std::vector<std::string> writes() {
        std::vector<std::string> all;
        char buf[1 << 16];
        ssize_t n;
        while ((n = ::recv(fds_[1], buf, sizeof buf, 0)) > 0) all.emplace_back(buf, static_cast<std::size_t>(n));
        return all;
    }
    std::size_t bytesOf(const Frame& frame) {
        display_->present(frame);
        std::size_t total = 0;
        for (const std::string& w : writes()) total += w.size();
        return total;
    }

    int fds_[2] = {-1, -1};
    std::unique_ptr<TtyDisplay> display_;
};

TEST_F(Presenter, AnUnchangedFrameWritesNothingAndEveryPresentIsOneWrite) {
    const Frame frame = resultsFrame();
    display_->present(frame);
    const auto first = writes();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0].find("\x1b[2J"), std::string::npos) << "the first present clears the terminal";
    EXPECT_FALSE(usesAlternateScreen(first[0]));
    EXPECT_TRUE(onlyPrintableOrEscape(first[0]));

    display_->present(frame);
    EXPECT_TRUE(writes().empty());

    Frame changed = frame;
    put(changed, 20, 1, "другая строка внизу", 0x1C);
    put(changed, 1, 70, "x");
    changed.cursorVisible = false;
    display_->present(changed);
    const auto later = writes();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].find("\x1b[2J"), std::string::npos) << "later presents only send what changed";
}

TEST_F(Presenter, SmallChangesCostFewBytes) {
    struct Case {
        const char* what;
        bool cursorShown;  // in the frame before the change
        void (*change)(Frame&);
        std::size_t maxBytes;
    };
    const Case cases[] = {
        {"a digit typed at the prompt, the cursor moving on", true,
         [](Frame& f) {
             f.cells[10][31] = {'1', 0x1E};
             f.cursorCol = 33;
         },
         20},
        {"a Cyrillic letter typed at the prompt", true,
         [](Frame& f) {
             f.cells[10][31] = {0xE4, 0x1E};
             f.cursorCol = 33;
         },
         20},
        {"the cursor moved back over the text", true, [](Frame& f) { f.cursorCol = 20; }, 20},
        {"the insert cursor shape", true, [](Frame& f) { f.cursorShape = CursorShape::HalfBlock; }, 20},
        {"one cell far away in another colour", false, [](Frame& f) { f.cells[22][60] = {0xDA, 0x1C}; }, 20},
        {"the cursor hidden", true, [](Frame& f) { f.cursorVisible = false; }, 6},
    };
    for (const Case& c : cases) {
        Frame frame = resultsFrame();
        frame.cursorVisible = c.cursorShown;
        display_ = std::make_unique<TtyDisplay>(fds_[0]);
        bytesOf(frame);
        c.change(frame);
        EXPECT_LE(bytesOf(frame), c.maxBytes) << c.what;
        EXPECT_EQ(bytesOf(frame), 0u) << c.what << ", presented again";
    }
}

TEST_F(Presenter, TheBellIsOneBelByte) {
    display_->bell();
    EXPECT_EQ(writes(), std::vector<std::string>{"\a"});
}

#if SHUNTCALC_HAVE_VTERM

// A terminal emulator that is fed what the presenter wrote.
class Emulator {
public:
    Emulator(int rows, int cols) : rows_(rows), cols_(cols) {
        vt_ = vterm_new(rows, cols);
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        callbacks_.settermprop = &Emulator::setTermProp;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
    }
    ~Emulator() { vterm_free(vt_); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void feed(const std::string& bytes) {
        vterm_input_write(vt_, bytes.data(), bytes.size());
        vterm_screen_flush_damage(screen_);
    }
    void resize(int rows, int cols) {
        rows_ = rows;
        cols_ = cols;
        vterm_set_size(vt_, rows, cols);
    }
    VTermScreenCell cell(int row, int col) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c);
        return c;
    }
    std::string rowText(int row) const {
        std::string text;
        for (int col = 1; col <= cols_; ++col) {
            const auto c = cell(row, col);
            text += c.chars[0] == 0 ? std::string(" ") : utf8Of(static_cast<char32_t>(c.chars[0]));
        }
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    std::string screenText() const {
        std::string all;
        for (int row = 1; row <= rows_; ++row) all += rowText(row) + "\n";
        return all;
    }
    VTermPos cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos;
    }
    bool cursorVisible = true;
    int cursorShape = VTERM_PROP_CURSORSHAPE_BLOCK;

private:
    static int setTermProp(VTermProp prop, VTermValue* val, void* user) {
        auto* self = static_cast<Emulator*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = val->boolean != 0;
        if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape = val->number;
        return 1;
    }
    int rows_, cols_;
    VTerm* vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
};

int terminalForeground(std::uint8_t attr) { return kTerminalColour[attr & 7] + (attr & 8); }
int terminalBackground(std::uint8_t attr) { return kTerminalColour[(attr >> 4) & 7]; }

int indexOf(const VTermColor& colour, int fallback) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour) || !VTERM_COLOR_IS_INDEXED(&colour))
        return fallback;
    return colour.indexed.idx;
}

// Every cell of rows 1..rows as the emulator shows it against the frame: the
// glyph, and the colours (only the background for blanks, whose foreground
// nobody sees).
void expectShows(const Emulator& emulator, const Frame& frame, int rows, const std::string& context) {
    int mismatches = 0;
    for (int row = 1; row <= rows && mismatches < 5; ++row) {
        for (int col = 1; col <= kCols && mismatches < 5; ++col) {
            const Cell& want = frame.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
            const VTermScreenCell got = emulator.cell(row, col);
            const bool blank = want.ch == 0 || want.ch == ' ';
            const char32_t glyph = cp866ToUnicode(want.ch);
            const bool glyphOk = blank ? (got.chars[0] == 0 || got.chars[0] == ' ') : got.chars[0] == glyph;
            const bool bgOk = indexOf(got.bg, -1) == terminalBackground(want.attr);
            const bool fgOk = blank || indexOf(got.fg, -1) == terminalForeground(want.attr);
            const bool blinkOk = blank || (got.attrs.blink != 0) == ((want.attr & 0x80) != 0);
            if (glyphOk && bgOk && fgOk && blinkOk) continue;
            ++mismatches;
            ADD_FAILURE() << context << ": row " << row << " col " << col << " byte " << int(want.ch) << " attr "
                          << int(want.attr) << " shows U+" << std::hex << got.chars[0] << " fg " << std::dec
                          << indexOf(got.fg, -1) << " bg " << indexOf(got.bg, -1) << " blink " << got.attrs.blink;
        }
    }
}

void expectCursor(const Emulator& emulator, const Frame& frame, const std::string& context) {
    EXPECT_EQ(emulator.cursorVisible, frame.cursorVisible) << context;
    if (!frame.cursorVisible) return;
    EXPECT_EQ(emulator.cursor().row + 1, frame.cursorRow) << context;
    EXPECT_EQ(emulator.cursor().col + 1, std::min(frame.cursorCol, kCols)) << context;
    EXPECT_EQ(emulator.cursorShape, frame.cursorShape == CursorShape::Underline ? VTERM_PROP_CURSORSHAPE_UNDERLINE
                                                                                : VTERM_PROP_CURSORSHAPE_BLOCK)
        << context;
}

TEST_F(Presenter, ColoursReachTheTerminalAsItsOwnNumbers) {
    struct Case {
        std::uint8_t attr;
        int fg, bg;
        bool blink;
    };
    const Case cases[] = {
        {0x1E, 11, 4, false},  // yellow on blue: the working colours
        {0x1D, 13, 4, false},  // light magenta
        {0x1B, 14, 4, false},  // light cyan
        {0x1C, 9, 4, false},   // light red
        {0x1A, 10, 4, false},  // light green
        {0x47, 7, 1, false},   // light grey on red
        {0x61, 4, 3, false},   // blue on brown
        {0x36, 3, 6, false},   // brown on cyan
        {0x8E, 11, 0, true},   // foreground 30: yellow blinking, on black
        {0x08, 8, 0, false},   // dark grey
    };
    Frame frame = blueFrame();
    int col = 1;
    for (const Case& c : cases) frame.cells[4][static_cast<std::size_t>(col++ - 1)] = {'#', c.attr};
    display_->present(frame);
    Emulator emulator(kRows, kCols);
    for (const std::string& w : writes()) emulator.feed(w);
    col = 1;
    for (const Case& c : cases) {
        const VTermScreenCell got = emulator.cell(5, col++);
        EXPECT_EQ(indexOf(got.fg, -1), c.fg) << "attr " << int(c.attr);
        EXPECT_EQ(indexOf(got.bg, -1), c.bg) << "attr " << int(c.attr);
        EXPECT_EQ(got.attrs.blink != 0, c.blink) << "attr " << int(c.attr);
    }
}

TEST_F(Presenter, AfterEveryPresentTheTerminalShowsTheFrame) {
    // Random edits of every kind: text runs in any attribute with any byte
    // (control codes, 255 and 0 included), blank runs, scattered cells, a
    // scrolled window, a new colour everywhere, and the cursor anywhere,
    // column 81 included.
    std::mt19937 random(866);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    Emulator emulator(kRows, kCols);
    Frame frame = blueFrame();
    for (int step = 0; step < 300; ++step) {
        const Frame before = frame;
        switch (pick(0, 9)) {
            case 0: {  // the window scrolls up one row
                for (int row = 0; row + 1 < kWindowRows; ++row) frame.cells[static_cast<std::size_t>(row)] = frame.cells[static_cast<std::size_t>(row + 1)];
                for (Cell& cell : frame.cells[kWindowRows - 1]) cell = {' ', 0x1E};
                break;
            }
            case 1: {  // cleared in a new colour
                const auto attr = static_cast<std::uint8_t>(pick(0, 255));
                for (auto& row : frame.cells)
                    for (Cell& cell : row) cell = {' ', attr};
                break;
            }
            case 2:
                break;  // nothing changes
            case 3: {  // a few cells apart on one row, as when a number's digits change
                const int row = pick(1, kRows);
                for (int col = pick(1, 10); col <= kCols; col += pick(2, 6))
                    frame.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)] = {
                        static_cast<std::uint8_t>(pick(0x21, 0xFE)), 0x1E};
                break;
            }
            default: {
                const int row = pick(1, kRows);
                const int col = pick(1, kCols);
                const int length = pick(1, 100);
                const auto attr = static_cast<std::uint8_t>(pick(0, 3) == 0 ? pick(0, 255) : 0x1E);
                const bool blanks = pick(0, 4) == 0;
                for (int i = 0; i < length && col + i <= kCols; ++i)
                    frame.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col + i - 1)] = {
                        static_cast<std::uint8_t>(blanks ? ' ' : pick(0, 255)), attr};
            }
        }
        if (pick(0, 2) == 0) {
            frame.cursorVisible = pick(0, 1) == 1;
            frame.cursorRow = pick(1, kRows);
            frame.cursorCol = pick(1, kCols + 1);
            frame.cursorShape = pick(0, 1) == 0 ? CursorShape::Underline : CursorShape::HalfBlock;
        }

        display_->present(frame);
        const auto sent = writes();
        const std::string context = "step " + std::to_string(step);
        ASSERT_LE(sent.size(), 1u) << context;
        if (frame == before) {
            EXPECT_TRUE(sent.empty()) << context << ": nothing changed, nothing is sent";
        }
        for (const std::string& w : sent) {
            EXPECT_TRUE(onlyPrintableOrEscape(w)) << context;
            emulator.feed(w);
        }
        expectShows(emulator, frame, kRows, context);
        expectCursor(emulator, frame, context);
        if (HasFailure()) return;
    }
}

// The presenter on a real pseudo-terminal, for the window size.
class SizedWindow : public ::testing::Test {
protected:
    void open(int rows, int cols) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(cols);
        ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
        ::fcntl(master_, F_SETFL, O_NONBLOCK);
        emulator_ = std::make_unique<Emulator>(rows, cols);
        display_ = std::make_unique<TtyDisplay>(slave_);
    }
    void resize(int rows, int cols) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(cols);
        ::ioctl(master_, TIOCSWINSZ, &size);
        emulator_->resize(rows, cols);
        markWindowResized();  // what the SIGWINCH handler does
    }
    std::string pump() {
        std::string all;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(master_, buf, sizeof buf)) > 0) all.append(buf, static_cast<std::size_t>(n));
        emulator_->feed(all);
        return all;
    }
    void TearDown() override {
        display_.reset();
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    int master_ = -1, slave_ = -1;
    std::unique_ptr<Emulator> emulator_;
    std::unique_ptr<TtyDisplay> display_;
};

TEST_F(SizedWindow, A24RowWindowShowsRows1To24AndNothingScrolls) {
    open(24, 80);
    Frame frame = blueFrame();
    put(frame, 1, 1, "первая строка");
    put(frame, 24, 1, "двадцать четвёртая");
    put(frame, 24, 80, "я");  // the window's very last cell
    put(frame, 25, 1, "двадцать пятая");
    frame.cursorRow = 25;  // never seen on 24 rows; the cursor stays inside the window
    frame.cursorVisible = true;
    display_->present(frame);
    const std::string out = pump();
    EXPECT_EQ(emulator_->rowText(1), "первая строка");
    EXPECT_EQ(emulator_->rowText(24), "двадцать четвёртая" + std::string(80 - 19, ' ') + "я");
    EXPECT_EQ(out.find("пятая"), std::string::npos);
    EXPECT_EQ(emulator_->cursor().row + 1, 24);
    EXPECT_EQ(display_->endCursorRow(), 24);
}

TEST_F(SizedWindow, ATooSmallWindowShowsANoticeAndTheFrameComesBackWhenItGrows) {
    open(20, 60);
    Frame frame = resultsFrame();
    display_->present(frame);
    pump();
    EXPECT_NE(emulator_->screenText().find(TtyDisplay::kTooSmallNotice), std::string::npos);
    EXPECT_EQ(emulator_->screenText().find("Матеpиал"), std::string::npos);

    put(frame, 12, 1, "1");  // the program goes on meanwhile
    display_->present(frame);
    EXPECT_EQ(pump(), "") << "the notice is not written again for every present";

    // Still too small after a resize: the notice is written again, with the new size.
    resize(18, 50);
    display_->refresh();
    pump();
    EXPECT_NE(emulator_->screenText().find(TtyDisplay::kTooSmallNotice), std::string::npos);
    EXPECT_NE(emulator_->screenText().find("(this one is 50x18)"), std::string::npos) << emulator_->screenText();

    resize(25, 80);
    display_->refresh();
    pump();
    expectShows(*emulator_, frame, kRows, "grown to 80x25");
    expectCursor(*emulator_, frame, "grown to 80x25");

    resize(24, 79);
    display_->refresh();
    pump();
    EXPECT_NE(emulator_->screenText().find(TtyDisplay::kTooSmallNotice), std::string::npos);
}

TEST_F(SizedWindow, ALargerWindowShowsTheFrameTopLeftAndBlanksAroundIt) {
    open(30, 100);
    Frame frame = blueFrame();
    for (int row = 1; row <= kRows; ++row) put(frame, row, 1, std::string(kCols, 'x'));
    display_->present(frame);
    pump();
    expectShows(*emulator_, frame, kRows, "100x30");
    for (int row = 1; row <= 30; ++row) {
        const std::string text = emulator_->rowText(row);
        EXPECT_EQ(text, row <= kRows ? std::string(kCols, 'x') : "") << "row " << row;
    }
}

#endif  // SHUNTCALC_HAVE_VTERM

}  // namespace
}  // namespace shuntcalc
