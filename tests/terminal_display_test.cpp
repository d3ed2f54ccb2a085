// The terminal presenter: what it writes, fed into a terminal emulator
// (libvterm), must show the frame; and it must write little: one write per
// present, nothing for an unchanged frame, a few bytes for an echoed key.
#include "console/ends/terminal_display.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/ends/charset.h"
#include "console/screen/cp866.h"
#include "support/sample_frames.h"

#if SHUNTCALC_HAVE_VTERM
#include <vterm.h>

#include "support/vterm_input.h"
#endif

namespace shuntcalc {
namespace {

using testing::blueFrame;
using testing::put;
using testing::resultsFrame;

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
class PresenterOnTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds_), 0);
        ::fcntl(fds_[1], F_SETFL, O_NONBLOCK);
        display_ = std::make_unique<TerminalDisplay>(fds_[0]);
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
    std::unique_ptr<TerminalDisplay> display_;
};

TEST_F(PresenterOnTerminal, AnUnchangedFrameWritesNothingAndEveryPresentIsOneWrite) {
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

TEST_F(PresenterOnTerminal, SmallChangesCostFewBytes) {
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
        display_ = std::make_unique<TerminalDisplay>(fds_[0]);
        bytesOf(frame);
        c.change(frame);
        EXPECT_LE(bytesOf(frame), c.maxBytes) << c.what;
        EXPECT_EQ(bytesOf(frame), 0u) << c.what << ", presented again";
    }
}

TEST_F(PresenterOnTerminal, TheBellIsOneBelByte) {
    display_->bell();
    EXPECT_EQ(writes(), std::vector<std::string>{"\a"});
}

#if SHUNTCALC_HAVE_VTERM
// The terminal palette's number for each PC colour 0..7 (the PC counts blue
// first, the terminal red first); the bright ones are the same plus 8.
constexpr int kTerminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A terminal emulator that is fed what the presenter wrote; with
// `erasesInColour` false, one without bce.
class Emulator {
public:
    Emulator(int rows, int cols, bool erasesInColour = true) : rows_(rows), cols_(cols) {
        vt_ = vterm_new(rows, cols);
        input_.emplace(vt_, erasesInColour);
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
        input_->write(bytes);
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
    std::optional<testing::VtermInput> input_;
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

// The PC text-mode colours 0..15 as the CGA/VGA hardware shows them.
constexpr int kPcRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                            0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

int rgbOf(const VTermColor& colour) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour) || !VTERM_COLOR_IS_RGB(&colour))
        return -1;
    return (colour.rgb.red << 16) | (colour.rgb.green << 8) | colour.rgb.blue;
}

// A colour as the emulator got it: a palette index for the 16 colours, a
// 0xRRGGBB value for 24-bit ones; -1 for the default or the other kind.
// Without colours every cell is to stay in the terminal's default ones.
int shownColour(const VTermColor& colour, ColourDepth depth) {
    return depth == ColourDepth::Rgb24 ? rgbOf(colour) : indexOf(colour, -1);
}
int wantedForeground(std::uint8_t attr, ColourDepth depth) {
    if (depth == ColourDepth::None) return -1;
    return depth == ColourDepth::Rgb24 ? kPcRgb[attr & 15] : terminalForeground(attr);
}
int wantedBackground(std::uint8_t attr, ColourDepth depth) {
    if (depth == ColourDepth::None) return -1;
    return depth == ColourDepth::Rgb24 ? kPcRgb[(attr >> 4) & 7] : terminalBackground(attr);
}

// Every cell of rows 1..rows as the emulator shows it against the frame: the
// glyph, and the colours (only the background for blanks, whose foreground
// nobody sees).
void expectShows(const Emulator& emulator, const Frame& frame, int rows, const std::string& context,
                 ColourDepth depth = ColourDepth::Palette16) {
    int mismatches = 0;
    for (int row = 1; row <= rows && mismatches < 5; ++row) {
        for (int col = 1; col <= kCols && mismatches < 5; ++col) {
            const Cell& want = frame.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
            const VTermScreenCell got = emulator.cell(row, col);
            const bool blank = want.ch == 0 || want.ch == ' ';
            const char32_t glyph = cp866ToUnicode(want.ch);
            const bool glyphOk = blank ? (got.chars[0] == 0 || got.chars[0] == ' ') : got.chars[0] == glyph;
            const bool bgOk = shownColour(got.bg, depth) == wantedBackground(want.attr, depth);
            const bool fgOk = blank || shownColour(got.fg, depth) == wantedForeground(want.attr, depth);
            const bool blinkOk = blank || (got.attrs.blink != 0) == ((want.attr & 0x80) != 0);
            if (glyphOk && bgOk && fgOk && blinkOk) continue;
            ++mismatches;
            ADD_FAILURE() << context << ": row " << row << " col " << col << " byte " << int(want.ch) << " attr "
                          << int(want.attr) << " shows U+" << std::hex << got.chars[0] << " fg "
                          << shownColour(got.fg, depth) << " bg " << shownColour(got.bg, depth) << std::dec
                          << " blink " << got.attrs.blink;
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

TEST_F(PresenterOnTerminal, ColoursReachTheTerminalAsItsOwnNumbers) {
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

// The terminals a presenter may be told it draws on.
struct Variant {
    const char* name;
    TerminalCaps caps;
};
constexpr Variant kVariants[] = {
    {"bce, 16 colours", {true, ColourDepth::Palette16}},
    {"no bce, 16 colours", {false, ColourDepth::Palette16}},
    {"bce, 24-bit colours", {true, ColourDepth::Rgb24}},
    {"no bce, 24-bit colours", {false, ColourDepth::Rgb24}},
    {"bce, no colours", {true, ColourDepth::None}},
    {"no bce, no colours", {false, ColourDepth::None}},
};

TEST_F(PresenterOnTerminal, AfterEveryPresentTheTerminalShowsTheFrame) {
    // Random edits of every kind: text runs in any attribute with any byte
    // (control codes, 255 and 0 included), blank runs, scattered cells, a
    // scrolled window, a new colour everywhere, and the cursor anywhere,
    // column 81 included. Each kind of terminal gets the same edits, in an
    // emulator that erases in colour only when the presenter was told so.
    for (const Variant& variant : kVariants) {
        display_ = std::make_unique<TerminalDisplay>(fds_[0], "UTF-8", variant.caps);
        std::mt19937 random(866);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        Emulator emulator(kRows, kCols, variant.caps.erasesInColour);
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
            const std::string context = std::string(variant.name) + ", step " + std::to_string(step);
            ASSERT_LE(sent.size(), 1u) << context;
            if (frame == before) {
                EXPECT_TRUE(sent.empty()) << context << ": nothing changed, nothing is sent";
            }
            for (const std::string& w : sent) {
                EXPECT_TRUE(onlyPrintableOrEscape(w)) << context;
                emulator.feed(w);
            }
            expectShows(emulator, frame, kRows, context, variant.caps.colours);
            expectCursor(emulator, frame, context);
            if (HasFailure()) return;
        }
    }
}

TEST_F(PresenterOnTerminal, TheFirstResultsScreenIsShownOnEveryTerminalAndCheaplyWithBce) {
    // ncurses needs 1,287 bytes for this change of screen; the presenter
    // stays below that where the terminal erases in colour.
    constexpr std::size_t kBudgetWithBce = 1250;
    const testing::StartupTransition frames = testing::startupTransition();
    for (const Variant& variant : kVariants) {
        display_ = std::make_unique<TerminalDisplay>(fds_[0], "UTF-8", variant.caps);
        Emulator emulator(kRows, kCols, variant.caps.erasesInColour);
        display_->present(blueFrame());
        display_->present(frames.startup);
        for (const std::string& w : writes()) emulator.feed(w);
        expectShows(emulator, frames.startup, kRows, std::string(variant.name) + ", start-up", variant.caps.colours);

        display_->present(frames.results);
        std::size_t bytes = 0;
        for (const std::string& w : writes()) {
            bytes += w.size();
            emulator.feed(w);
        }
        expectShows(emulator, frames.results, kRows, std::string(variant.name) + ", results", variant.caps.colours);
        if (variant.caps.erasesInColour && variant.caps.colours == ColourDepth::Palette16) {
            EXPECT_LE(bytes, kBudgetWithBce) << variant.name;
        }
    }
}

TEST_F(PresenterOnTerminal, ADigitTypedAtTheEndOfTheLineIsOneByteOnEveryTerminal) {
    for (const Variant& variant : kVariants) {
        display_ = std::make_unique<TerminalDisplay>(fds_[0], "UTF-8", variant.caps);
        Frame frame = resultsFrame();
        bytesOf(frame);
        for (int typed = 1; typed <= 3; ++typed) {
            frame.cells[10][static_cast<std::size_t>(30 + typed)] = {'5', 0x1E};
            frame.cursorCol = 32 + typed;
            display_->present(frame);
            EXPECT_EQ(writes(), std::vector<std::string>{"5"}) << variant.name << ", digit " << typed;
        }
    }
}

TEST_F(PresenterOnTerminal, TwentyFourBitColoursAreThePcPalette) {
    // Every foreground on every background, blinking ones too.
    Frame frame = blueFrame();
    for (int attr = 0; attr < 256; ++attr)
        frame.cells[static_cast<std::size_t>(attr / kCols)][static_cast<std::size_t>(attr % kCols)] = {
            '#', static_cast<std::uint8_t>(attr)};
    display_ = std::make_unique<TerminalDisplay>(fds_[0], "UTF-8", TerminalCaps{true, ColourDepth::Rgb24});
    display_->present(frame);
    Emulator emulator(kRows, kCols);
    for (const std::string& w : writes()) emulator.feed(w);
    expectShows(emulator, frame, kRows, "24-bit colours", ColourDepth::Rgb24);

    // The working colours as designed: yellow on blue, and the menu's light
    // magenta and light cyan.
    EXPECT_EQ(rgbOf(emulator.cell(1, 0x1E + 1).fg), 0xFFFF55);
    EXPECT_EQ(rgbOf(emulator.cell(1, 0x1E + 1).bg), 0x0000AA);
    EXPECT_EQ(rgbOf(emulator.cell(1, 0x1D + 1).fg), 0xFF55FF);
    EXPECT_EQ(rgbOf(emulator.cell(1, 0x1B + 1).fg), 0x55FFFF);
}

// The web end feeds the presenter's bytes to its own terminal emulator
// through a sink: it must get the very bytes a terminal of 80 x 25 gets.
TEST_F(PresenterOnTerminal, ASinkGetsTheBytesATerminalOfTheSameSizeGets) {
    struct Recorder : ByteSink {
        std::string bytes;
        std::size_t write(std::string_view more) override {
            bytes.append(more);
            return more.size();
        }
    };
    const TerminalCaps caps{true, ColourDepth::Rgb24};
    Recorder recorder;
    Presenter onSink(recorder, utf8GlyphBytes(), caps);
    display_ = std::make_unique<TerminalDisplay>(fds_[0], "UTF-8", caps);

    Frame frame = resultsFrame();
    std::vector<Frame> frames{frame};
    put(frame, 20, 1, "ёЁ ┌─┐ │ └┘ другая строка", 0x9C);
    frame.cursorShape = CursorShape::HalfBlock;
    frames.push_back(frame);
    frame.cursorVisible = false;
    frame.cells[24][79] = {0xDB, 0x1E};
    frames.push_back(frame);
    std::string onTerminal;
    for (const Frame& f : frames) {
        display_->present(f);
        onSink.present(f);
        display_->bell();
        onSink.bell();
        for (const std::string& w : writes()) onTerminal += w;
    }
    EXPECT_EQ(recorder.bytes, onTerminal);
}

// One function builds the hand-back for closeTerminal and for the signal
// handlers: the settings, then the cursor where the shell is to go on.
TEST(RestoreBytes, SettingsThenTheCursorInColumnOne) {
    const std::string settings = "\x1b[0m\x1b[0 q\x1b[?7h\x1b[?25h";
    struct Case {
        int row;
        bool lineBelow;
        std::string cursor;
    };
    const Case cases[] = {
        {1, false, "\x1b[H"},         {12, false, "\x1b[12H"},   {25, false, "\x1b[25H"},
        {0, true, "\x1b[H"},          {1, true, "\x1b[1H\r\n"}, {24, true, "\x1b[24H\r\n"},
        {1234567, true, "\x1b[1234567H\r\n"}, {-1, true, ""},
    };
    for (const Case& c : cases) {
        char buf[kRestoreBytesSize];
        const std::size_t n = restoreBytes(buf, c.row, c.lineBelow);
        EXPECT_EQ(std::string(buf, n), settings + c.cursor) << "row " << c.row << (c.lineBelow ? ", line below" : "");
    }
}

TEST(EmulatorWithoutBce, ErasedCellsTakeTheDefaultBackground) {
    // The test terminal itself: erases blank in the default background, text
    // keeps the one set, also when a sequence comes in two writes.
    Emulator emulator(kRows, kCols, false);
    emulator.feed("\x1b[44m\x1b[2J\x1b[Hab\x1b[3X\x1b[5;10H\x1b[");
    emulator.feed("K\x1b[6;1Hc");
    EXPECT_EQ(indexOf(emulator.cell(1, 1).bg, -1), 4) << "text in blue";
    EXPECT_EQ(indexOf(emulator.cell(1, 3).bg, -1), -1) << "erased characters";
    EXPECT_EQ(indexOf(emulator.cell(3, 1).bg, -1), -1) << "the cleared screen";
    EXPECT_EQ(indexOf(emulator.cell(5, 10).bg, -1), -1) << "the erased end of a line";
    EXPECT_EQ(indexOf(emulator.cell(6, 1).bg, -1), 4) << "text after the erases, in blue again";

    Emulator withBce(kRows, kCols, true);
    withBce.feed("\x1b[44m\x1b[2J");
    EXPECT_EQ(indexOf(withBce.cell(3, 1).bg, -1), 4);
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
        display_ = std::make_unique<TerminalDisplay>(slave_);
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
    std::unique_ptr<TerminalDisplay> display_;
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
    EXPECT_NE(emulator_->screenText().find(TerminalDisplay::kTooSmallNotice), std::string::npos);
    EXPECT_EQ(emulator_->screenText().find("Матеpиал"), std::string::npos);

    put(frame, 12, 1, "1");  // the program goes on meanwhile
    display_->present(frame);
    EXPECT_EQ(pump(), "") << "the notice is not written again for every present";

    // Still too small after a resize: the notice is written again, with the new size.
    resize(18, 50);
    display_->refresh();
    pump();
    EXPECT_NE(emulator_->screenText().find(TerminalDisplay::kTooSmallNotice), std::string::npos);
    EXPECT_NE(emulator_->screenText().find("(this one is 50x18)"), std::string::npos) << emulator_->screenText();

    resize(25, 80);
    display_->refresh();
    pump();
    expectShows(*emulator_, frame, kRows, "grown to 80x25");
    expectCursor(*emulator_, frame, "grown to 80x25");

    resize(24, 79);
    display_->refresh();
    pump();
    EXPECT_NE(emulator_->screenText().find(TerminalDisplay::kTooSmallNotice), std::string::npos);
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
