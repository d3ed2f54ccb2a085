// The real shuntcalc binary on a pseudo-terminal, seen through a terminal
// emulator: whole screens, colours where they matter, and every way out.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "screens/texts.h"
#include "support/row_layout.h"
#include "support/vterm_session.h"

namespace shuntcalc {
namespace {

using testing::VtermSession;
namespace t = texts;

// Makes a std::string of a text constant, because the expected rows are joined with + and that
// needs a std::string on one side.
std::string s(std::string_view v) { return std::string(v); }

// A prompt as the emulator shows it while waiting: its trailing blank is
// just an empty cell.
std::string shown(std::string_view prompt) {
    // A prompt that ends in "= " is compared as ending in "=". Rows where something was typed
    // after the prompt keep the blank and do not go through here.
    std::string text(prompt);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The second part's column depends on the layout: the round-wire results pass 40 for the section
// row, the strip results pass 35 for both of their two-part rows.
std::string at(std::string left, int column, const std::string& right) {
    return testing::continuedAt(std::move(left), column, right);
}

// The numbers are passed with the blanks the program prints around them: one behind, and one in
// front that a minus sign replaces, as in "-1.234567E-02 ".
std::string inputsLine(const char* rh, const char* ih, const char* th) {
    return s(t::kResistanceLabel) + rh + s(t::kResistanceUnit) + s(t::kCurrentLabel) + ih +
           s(t::kCurrentUnit) + s(t::kOverheatingLabel) + th + s(t::kOverheatingUnit);
}

// Numbers below 1 are shown without a zero before the point, so 0.0175 is expected as .0175.
const std::string kCopper = s(" Медь:") + s(t::kResistivityLabel) + " .0175 " + s(t::kResistivityUnit);

// The two blank rows at the head belong to the menu. After 8 result rows they fall on rows 9 and
// 10, the rule on row 11 and the exit line on row 21, the numbers the tests below use directly.
std::vector<std::string> menuRows() {
    return {"", "", s(t::kMenuRule), s(t::kMenuTitle), s(t::kMenuCarets), s(t::kMenuMaterials1),
            s(t::kMenuMaterials2), s(t::kMenuDiameter), s(t::kMenuStrip), s(t::kMenuResistivity),
            s(t::kMenuResistance), "", s(t::kMenuExit)};
}

// A whole screen: the given rows, the menu below them, blank rows to 25.
std::vector<std::string> withMenu(std::vector<std::string> rows) {
    for (auto& r : menuRows()) rows.push_back(r);
    // Eight result rows and 13 menu rows make 21, so four blank ones are added. A longer list
    // would be cut to 25 here without any failure.
    rows.resize(25);
    return rows;
}

// Each test drives one program run: start or startUp, then awaitMenu, then code for a menu
// command, and endWithEsc. The helpers use the session without checking it, so one must have been
// started. A failed ASSERT in a helper leaves only that helper, and the test body goes on after
// it.
class ProgramE2E : public ::testing::Test {
protected:
    void start(int rows = 25) {
        session = std::make_unique<VtermSession>(std::vector<std::string>{SHUNTCALC_BIN_DIR "/shuntcalc"},
                                                 rows, 80, std::vector<std::string>{"SHUNTCALC_ESC_DELAY=20"});
        // Waiting for the first prompt keeps the answers from being sent before the program asks
        // for them.
        ASSERT_TRUE(session->waitForText("Ом = ")) << dump();
    }
    // Answers the start-up dialog; with a material code the first results and
    // the menu are awaited.
    void startUp(const std::string& rh, const std::string& ih, const std::string& th, const std::string& hh,
                 const std::string& material = "cu") {
        start();
        answer(rh);
        answer(ih);
        answer(th);
        answer(hh);
        ASSERT_TRUE(session->waitForText("(pr)")) << dump();
        // Returns as soon as the material code is sent. A test that needs the results calls
        // awaitMenu next, while the fault cases go straight to waitExit because no menu comes. The
        // last answer, hh, picks the layout: 0 gives a round wire, 1 a strip of thickness 1.
        session->send(material);
    }
    void answer(const std::string& number) {
        session->send(number + "\r");
        session->settle(30);
    }
    // Types a menu code and waits until the program has acted on it. The
    // keys go one by one, as typed: the dialog drops a second key that was
    // already waiting when it took the first.
    void code(const std::string& keys, std::string_view awaited) {
        // The awaited text should be something the command itself brings up, such as the end of
        // its prompt, the new material's name or a corner of the box.
        typeSlowly(keys);
        ASSERT_TRUE(session->waitForText(awaited)) << dump();
        session->settle(30);
    }
    void typeSlowly(const std::string& keys) {
        for (char key : keys) {
            session->send(std::string(1, key));
            session->settle(40);
        }
    }
    void awaitMenu() {
        ASSERT_TRUE(session->waitForText("ESC")) << dump();
        session->settle(30);
    }
    // EXPECT rather than ASSERT lets one run report each row that differs, numbered from 1 as the
    // emulator counts them.
    void expectScreen(const std::vector<std::string>& expected) {
        const auto rows = session->rows();
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i + 1;
    }
    void endWithEsc() {
        session->send("\x1b");
        EXPECT_EQ(session->waitExit(), 0);
    }
    // The leading newline puts the picture below the failure message, and the bar marks column 1
    // so that leading blanks can be seen.
    std::string dump() const {
        std::string out = "\n";
        for (const auto& r : session->rows()) out += "|" + r + "\n";
        return out;
    }
    std::unique_ptr<VtermSession> session;
};

TEST_F(ProgramE2E, TypicalPassChangesTheCurrent) {
    startUp("0.001", "10", "50", "0");
    awaitMenu();
    expectScreen(withMenu({"", kCopper, inputsLine(" .001 ", " 10 ", " 50 "), "",
                           s(t::kLengthLabel) + " 35.7 " + s(t::kMillimetres),
                           s(t::kDiameterLabel) + " .892 " + s(t::kMillimetres),
                           at(s(t::kSectionLabel) + " .625 " + s(t::kSquareMillimetres), 40,
                              s(t::kSurfaceLabel) + " 100 " + s(t::kSquareMillimetres)),
                           s(t::kErrorLabel) + " 20 " + s(t::kPercent)}));
    // Yellow on blue, the rule in 13, the title in 11; the cursor hidden in the menu.
    EXPECT_EQ(session->cell(2, 2).fg, 14);
    EXPECT_EQ(session->cell(2, 2).bg, 1);
    // The last cell of the screen holds no text, so this shows that the background reaches blank
    // cells as well.
    EXPECT_EQ(session->cell(25, 80).bg, 1);
    EXPECT_EQ(session->cell(11, 1).fg, 13);
    EXPECT_EQ(session->cell(12, 2).fg, 11);
    // Row 14 is the first row of materials, below the title and the carets: the text colour must
    // be back after the two coloured rows.
    EXPECT_EQ(session->cell(14, 2).fg, 14);
    EXPECT_FALSE(session->cursorVisible());

    code("ih", "шунт, А = ");
    // The prompt comes on the row right below the menu's exit line, which is row 21.
    EXPECT_EQ(session->row(22), shown(t::kEditPromptCurrent));
    EXPECT_TRUE(session->cursorVisible());
    session->send("20\r");
    awaitMenu();
    EXPECT_EQ(session->row(3), inputsLine(" .001 ", " 20 ", " 50 "));
    EXPECT_EQ(session->row(6), s(t::kDiameterLabel) + " 1.42 " + s(t::kMillimetres));
    EXPECT_EQ(session->row(7), at(s(t::kSectionLabel) + " 1.57 " + s(t::kSquareMillimetres), 40,
                                  s(t::kSurfaceLabel) + " 400 " + s(t::kSquareMillimetres)));
    endWithEsc();
    // Nothing but text and control sequences reached the terminal.
    EXPECT_EQ(session->rawOutput().find('\0'), std::string::npos);
    // The last screen stays, and the shell goes on below it from column 1.
    EXPECT_EQ(session->row(21), s(t::kMenuExit));
    EXPECT_TRUE(session->cursorVisible());
    EXPECT_EQ(session->cursorCol(), 1);
}

// Giving the diameter or the strip's size makes the overheating a result instead of an input, so
// the third number of row 3 changes while resistance and current stay.
TEST_F(ProgramE2E, DiameterAndWidthTurnTheCalculationRound) {
    startUp("0.001", "10", "50", "0");
    awaitMenu();
    code("dh", "мм = ");
    session->send("1\r");
    awaitMenu();
    // For a diameter of 1 the section is .785 and the length .001 * .785 / .0175 m, or 44.9 mm.
    // That wire has a surface of 141 mm², and as 100 mm² goes with 50, 141 goes with 35.5. The
    // error falls in step, from 20 to 14.2.
    EXPECT_EQ(session->row(3), inputsLine(" .001 ", " 10 ", " 35.5 "));
    EXPECT_EQ(session->row(5), s(t::kLengthLabel) + " 44.9 " + s(t::kMillimetres));
    EXPECT_EQ(session->row(6), s(t::kDiameterLabel) + " 1 " + s(t::kMillimetres));
    EXPECT_EQ(session->row(7), at(s(t::kSectionLabel) + " .785 " + s(t::kSquareMillimetres), 40,
                                  s(t::kSurfaceLabel) + " 141 " + s(t::kSquareMillimetres)));
    EXPECT_EQ(session->row(8), s(t::kErrorLabel) + " 14.2 " + s(t::kPercent));

    // wh after a round wire asks for the width and then the thickness.
    code("wh", "мм = ");
    EXPECT_EQ(session->row(22), shown(t::kEditPromptWidth));
    session->send("10\r");
    // The two prompts are answered one after the other, so the thickness is sent only once its own
    // prompt is there, a row below the width's.
    ASSERT_TRUE(session->waitForText(t::kEditPromptThickness)) << dump();
    EXPECT_EQ(session->row(23), shown(t::kEditPromptThickness));
    session->send("1\r");
    awaitMenu();
    // The section of 10 needs 571 mm of strip, whose surface is 2 * (10 + 1) * 571, about 12600
    // mm². So large a surface brings the overheating down to .398.
    expectScreen(withMenu({"", kCopper, inputsLine(" .001 ", " 10 ", " .398 "), "",
                           s(t::kLengthLabel) + " 571 " + s(t::kMillimetresSep),
                           at(s(t::kThicknessLabel) + " 1 " + s(t::kMillimetresSep), 35,
                              s(t::kWidthLabel) + " 10 " + s(t::kMillimetresSep)),
                           at(s(t::kSectionLabel) + " 10 " + s(t::kSquareMillimetresSep), 35,
                              s(t::kSurfaceLabel) + " 12600 " + s(t::kSquareMillimetres)),
                           s(t::kErrorLabel) + " .159 " + s(t::kPercent)}));

    // wh with a thickness in force asks for the width alone.
    code("wh", "мм = ");
    session->send("20\r");
    // Nothing is sent after the width: the menu has to come back without a question about the
    // thickness.
    awaitMenu();
    EXPECT_EQ(session->row(6), at(s(t::kThicknessLabel) + " 1 " + s(t::kMillimetresSep), 35,
                                  s(t::kWidthLabel) + " 20 " + s(t::kMillimetresSep)));

    // dh after a strip gives the round-wire layout again.
    code("dh", "мм = ");
    session->send("1\r");
    awaitMenu();
    EXPECT_EQ(session->row(6), s(t::kDiameterLabel) + " 1 " + s(t::kMillimetres));
    endWithEsc();
}

// With thickness 1 given, the width is found so that the surface is again 100 mm²: .561 wide and
// 32 mm long gives 2 * 1.561 * 32, about 100.
TEST_F(ProgramE2E, StripDesignedForTheOverheatingAndAMaterialChange) {
    startUp("0.001", "10", "50", "1");
    awaitMenu();
    expectScreen(withMenu({"", kCopper, inputsLine(" .001 ", " 10 ", " 50 "), "",
                           s(t::kLengthLabel) + " 32 " + s(t::kMillimetresSep),
                           at(s(t::kThicknessLabel) + " 1 " + s(t::kMillimetresSep), 35,
                              s(t::kWidthLabel) + " .561 " + s(t::kMillimetresSep)),
                           at(s(t::kSectionLabel) + " .561 " + s(t::kSquareMillimetresSep), 35,
                              s(t::kSurfaceLabel) + " 100 " + s(t::kSquareMillimetres)),
                           s(t::kErrorLabel) + " 20 " + s(t::kPercent)}));
    // A thickness of 0 goes back to the round wire, so the aluminium results below are expected
    // with a diameter and not with thickness and width.
    code("hh", "мм = ");
    session->send("0\r");
    awaitMenu();
    code("al", "Алюминий");
    awaitMenu();
    expectScreen(withMenu({"", s(" Алюминий:") + s(t::kResistivityLabel) + " .028 " + s(t::kResistivityUnit),
                           inputsLine(" .001 ", " 10 ", " 50 "), "",
                           s(t::kLengthLabel) + " 30.5 " + s(t::kMillimetres),
                           s(t::kDiameterLabel) + " 1.04 " + s(t::kMillimetres),
                           at(s(t::kSectionLabel) + " .854 " + s(t::kSquareMillimetres), 40,
                              s(t::kSurfaceLabel) + " 100 " + s(t::kSquareMillimetres)),
                           s(t::kErrorLabel) + " 24.5 " + s(t::kPercent)}));
    endWithEsc();
}

TEST_F(ProgramE2E, OwnResistivityLabelAndTheErrorLine) {
    startUp("0.001", "10", "50", "0");
    awaitMenu();
    code("ro", "м/м = ");
    session->send("0.028\r");
    awaitMenu();
    EXPECT_EQ(session->row(2), s(t::kOwnMaterialLabel) + s(t::kResistivityLabel) + " .028 " +
                                   s(t::kResistivityUnit));
    // The error line is left out after ro but its row stays blank, so the menu does not move up
    // and its rule is still on row 11.
    EXPECT_EQ(session->row(8), "");
    EXPECT_EQ(session->row(9), "");
    EXPECT_EQ(session->row(10), "");
    EXPECT_EQ(session->row(11), s(t::kMenuRule));
    code("rh", "Ом = ");
    session->send("0.001\r");
    awaitMenu();
    // Searching backwards from position 0 can match only at the start of the row, so this asks
    // whether the row begins with the label.
    EXPECT_EQ(session->row(2).rfind(s(t::kOwnMaterialLabel), 0), 0u);
    // The resistance entered is the one already in force, so only the return of the error line is
    // new. Aluminium, with the same .028, shows 24.5 in its own test.
    EXPECT_EQ(session->row(8), s(t::kErrorLabel) + " 20 " + s(t::kPercent));  // copper's tc stays
    endWithEsc();
}

// The screen taken here is the measure for every pair: a pair that opened a prompt or changed a
// value would leave different rows.
TEST_F(ProgramE2E, CodesThatMatchNothingOnlyRedraw) {
    startUp("0.001", "10", "50", "0");
    awaitMenu();
    const auto before = session->rows();
    // Each entry is one whole two-key code, so the next entry starts afresh. Arrow and function
    // keys are sent as one piece, because a lone \x1b is the key that ends the program.
    const std::vector<std::vector<std::string>> codes = {
        {"R", "H"}, {"R", "h"}, {"\x1b[A", "\x1b[B"}, {"\x1bOP", "x"}};
    for (const auto& keys : codes) {
        for (const auto& key : keys) {
            session->send(key);
            session->settle(60);
        }
        session->settle(100);
        EXPECT_EQ(session->rows(), before) << dump();
    }
    endWithEsc();
}

TEST_F(ProgramE2E, EscAtStartUpLeavesTheDialog) {
    // The steps of startUp are repeated by hand because it would go on to send a material code,
    // and here Esc must come in its place.
    start();
    answer("0.001");
    answer("10");
    answer("50");
    answer("0");
    ASSERT_TRUE(session->waitForText("(pr)"));
    session->send("\x1b");
    session->settle(80);
    session->send("c");  // readKeys still waits for a second character
    EXPECT_EQ(session->waitExit(), 0);
    // Leaving this way does not clear the screen: the dialog with its answers stays, and the
    // cursor waits on the row below the material list.
    EXPECT_EQ(session->row(1), s(t::kStartPromptResistance) + "0.001");
    EXPECT_EQ(session->row(7), s(t::kStartMaterialList));
    EXPECT_EQ(session->row(8), "");
    EXPECT_EQ(session->cursorRow(), 8);
    EXPECT_EQ(session->cursorCol(), 1);
}

TEST_F(ProgramE2E, FaultsClearTheScreenAndEndWithoutAMessage) {
    struct Case { const char* what; const char* rh; const char* th; };
    // The second case faults while the results are drawn: its length is too
    // close to 0 to be rounded for display.
    for (const Case c : {Case{"zero overheating", "1", "0"}, Case{"length too small to show", "1e-42", "50"}}) {
        startUp(c.rh, "10", c.th, "0");
        EXPECT_EQ(session->waitExit(), 0) << c.what;
        for (int r = 1; r <= 25; ++r) EXPECT_EQ(session->row(r), "") << c.what << " row " << r;
        // A cell in the middle shows that the screen was cleared in the program's own blue and not
        // just left empty.
        EXPECT_EQ(session->cell(12, 40).bg, 1) << c.what;
        EXPECT_EQ(session->cursorRow(), 1);
        EXPECT_EQ(session->cursorCol(), 1);
        // Drops the finished session before the next case. Otherwise start would create the new
        // one while the old one still existed.
        session.reset();
    }
}

TEST_F(ProgramE2E, CreditsBoxScrollsAndItsClosingKeyIsNoCode) {
    startUp("0.001", "10", "50", "0");
    awaitMenu();
    code("**", "└");
    // 8 result rows + 13 menu rows + the 6 rows of the box scroll the window by 3.
    EXPECT_EQ(session->row(18), "");
    // The box lies on rows 19 to 23, a top edge, three credit rows and a bottom edge, with the
    // blank row 18 above it.
    EXPECT_EQ(session->row(19), s(t::kBoxTop));
    EXPECT_EQ(session->row(23), s(t::kBoxBottom));
    for (int r = 20; r <= 22; ++r) {
        EXPECT_EQ(session->cell(r, 2).fg, 12) << r;
        EXPECT_EQ(session->cell(r, 6).fg, 10) << r;  // a letter of the credit text
        // Column 19 is also where the top edge has its corner, so the right side must line up
        // whatever the length of the credit text.
        EXPECT_EQ(session->cell(r, 19).text, "│") << r;
        EXPECT_EQ(session->cell(r, 19).fg, 12) << r;
    }
    EXPECT_EQ(session->cell(19, 19).text, "┐");
    EXPECT_NE(session->row(22).find(SHUNTCALC_VERSION), std::string::npos);
    session->send("r");  // closes the box; it must not start the next code
    session->settle(40);
    ASSERT_TRUE(session->waitForText("ESC"));
    session->settle(50);
    EXPECT_EQ(session->row(2), kCopper);
    EXPECT_EQ(session->cell(2, 2).fg, 14);
    // Had the r been kept, the i would complete a code "ri" and the h would begin another, and the
    // prompt for the current would not appear.
    code("ih", "шунт, А = ");
    session->send("10\r");
    awaitMenu();
    endWithEsc();
}

TEST_F(ProgramE2E, LongInputsLineWrapsAndPushesTheRestDown) {
    startUp("123456789", "-0.01234567", "12", "0");
    awaitMenu();
    // Numbers too long for seven digits change to the exponent form: 123456789 is rounded to
    // 1.234568E+08. The row is then too full for the overheating, which moves whole to the next
    // row instead of being split.
    EXPECT_EQ(session->row(3), s(t::kResistanceLabel) + " 1.234568E+08 " + s(t::kResistanceUnit) +
                                   s(t::kCurrentLabel) + "-1.234567E-02 " + s(t::kCurrentUnit) +
                                   s(t::kOverheatingLabel));
    EXPECT_EQ(session->row(4), " 12 " + s(t::kOverheatingUnit));
    // The extra row shifts what follows by one: the length is on row 6 instead of 5 and the exit
    // line on row 22 instead of 21.
    EXPECT_EQ(session->row(6).rfind(s(t::kLengthLabel), 0), 0u);
    EXPECT_EQ(session->row(22), s(t::kMenuExit));
    endWithEsc();
}

TEST_F(ProgramE2E, CtrlCAtAnEditPromptBreaks) {
    startUp("0.001", "10", "50", "0");
    awaitMenu();
    code("rh", "Ом = ");
    session->send("12");
    session->settle(30);
    session->send("\x03");
    ASSERT_TRUE(session->waitForText("Hit any key to return to system")) << dump();
    // The digits typed so far stay on the prompt's row, and the break mark is put right behind
    // them.
    EXPECT_EQ(session->row(22), s(t::kEditPromptResistance) + "12*Break*");
    EXPECT_EQ(session->row(23), "Hit any key to return to system");
    session->settle(300);
    session->send("x");
    EXPECT_EQ(session->waitExit(), 0);
    EXPECT_EQ(session->cursorRow(), 24);
    EXPECT_EQ(session->cursorCol(), 1);
}

TEST_F(ProgramE2E, A24RowTerminalShowsEverythingButRow25) {
    session = std::make_unique<VtermSession>(std::vector<std::string>{SHUNTCALC_BIN_DIR "/shuntcalc"}, 24, 80,
                                             std::vector<std::string>{"SHUNTCALC_ESC_DELAY=20"});
    ASSERT_TRUE(session->waitForText("Ом = "));
    for (const char* a : {"0.001", "10", "50", "0"}) answer(a);
    session->send("cu");
    awaitMenu();
    // A blank row 1 with copper on row 2 shows that nothing scrolled: a window pushed up by one
    // would have copper on row 1.
    EXPECT_EQ(session->row(1), "");
    EXPECT_EQ(session->row(2), kCopper);
    EXPECT_EQ(session->row(21), s(t::kMenuExit));
    endWithEsc();
}

}  // namespace
}  // namespace shuntcalc
