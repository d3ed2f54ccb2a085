// The edit dialog: its menu, how it reads a two-key code, and every action.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "screens/session.h"
#include "screens/edit.h"
#include "screens/texts.h"
#include "support/case_name.h"
#include "support/program_fixture.h"
#include "support/reference_inputs.h"
#include "support/text_string.h"

namespace shuntcalc {
namespace {

using testing::ProgramFixture;
using testing::rowText;
using testing::s;
namespace t = texts;

// Queues keystrokes, runs editParameter() and checks what it leaves behind: the fields of params,
// the text rows and the colour in force. The fixture starts each test from a strip with known
// sizes on a fresh text screen, so expected rows can be absolute numbers. Keys, params and screen
// persist between calls within one test, and a few tests rely on this by calling the dialog
// repeatedly. The table-driven suites share one body per kind of code and differ only in keys and
// expected results.
int countRowsStartingWith(const std::vector<std::string>& rows, std::string_view prefix) {
    int n = 0;
    // Searching backwards from position 0 can match only at the start of the row, so this is a
    // prefix test; the bool adds 0 or 1.
    for (const auto& r : rows) n += r.rfind(prefix, 0) == 0;
    return n;
}

class EditTest : public ProgramFixture {
protected:
    // The base set-up runs first, so the values assigned here are the ones that stay. Diameter 3,
    // width 4 and thickness 1 are all non-zero and different, so a field that is wrongly cleared
    // or swapped shows up.
    void SetUp() override {
        ProgramFixture::SetUp();
        setTextMode();
        setColor(14, 1);  // as the start-up leaves it
        params = testing::referenceInputs("cu", 1.0f);  // a strip 1 mm thick
        params.dh = 3.0f;
        params.wh = 4.0f;
        params.materialCode = "cu";
    }
};

TEST_F(EditTest, MenuTextsAndColours) {
    // As the first key, ESC is a whole code by itself: no second key is queued, and lastCode ends
    // up one byte long.
    keys.push("\x1b");
    editParameter();
    const std::vector<std::string> expected = {
        "", "", s(t::kMenuRule), s(t::kMenuTitle), s(t::kMenuCarets), s(t::kMenuMaterials1),
        s(t::kMenuMaterials2), s(t::kMenuDiameter), s(t::kMenuStrip), s(t::kMenuResistivity),
        s(t::kMenuResistance), "", s(t::kMenuExit),
    };
    // Screen rows count from 1 and the vector from 0: the rule, expected[2], is on row 3.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(row(int(i) + 1), expected[i]) << i + 1;
    // An attribute holds the background in its high four bits and the foreground in the low four:
    // 13 on 1 is 1 * 16 + 13 = 0x1D.
    EXPECT_EQ(attrAt(3, 1), 0x1D);   // the rule in 13 on blue
    EXPECT_EQ(attrAt(4, 2), 0x1B);   // title and carets in 11
    EXPECT_EQ(attrAt(5, 2), 0x1B);
    EXPECT_EQ(attrAt(6, 2), 0x1E);   // the codes in 14, which stays in force
    EXPECT_EQ(currentAttribute(), 0x1E);
    EXPECT_EQ(params.lastCode, "\x1b");
}

struct CodeCase {
    std::string keys;
    std::string lastCode;
    // A pointer to member lets one test body check the changed field and then compare all the
    // others with their old values.
    float ParamSet::*field;  // the field that must take `value`
    float value;
    friend void PrintTo(const CodeCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.keys); }
};

class EditCodeTest : public EditTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(EditCodeTest, ChangesExactlyItsFields) {
    const CodeCase& c = GetParam();
    const ParamSet before = params;
    keys.push(c.keys);
    editParameter();
    EXPECT_EQ(params.lastCode, c.lastCode);
    EXPECT_EQ(params.*(c.field), c.value);
    for (float ParamSet::*other : {&ParamSet::rh, &ParamSet::ih, &ParamSet::th, &ParamSet::dh,
                                   &ParamSet::hh, &ParamSet::wh, &ParamSet::ro, &ParamSet::tc}) {
        if (other != c.field) {
            EXPECT_EQ(params.*other, before.*other);
        }
    }
    // Typing a resistivity replaces the material code with "ro"; the other codes in this suite
    // leave the copper in place.
    EXPECT_EQ(params.materialCode, c.lastCode == "ro" ? "ro" : "cu");
}

// "dh" is not in this table because it also sets hh to zero, which would break the one-field rule.
// "wh" fits only because the fixture's thickness is non-zero, so no second prompt follows.
INSTANTIATE_TEST_SUITE_P(EachCode, EditCodeTest,
                         ::testing::Values(CodeCase{"rh5\r", "rh", &ParamSet::rh, 5.0f},
                                           CodeCase{"ih-2\r", "ih", &ParamSet::ih, -2.0f},
                                           CodeCase{"th0\r", "th", &ParamSet::th, 0.0f},
                                           CodeCase{"hh.5\r", "hh", &ParamSet::hh, 0.5f},
                                           CodeCase{"wh7\r", "wh", &ParamSet::wh, 7.0f},
                                           CodeCase{"ro1.5\r", "ro", &ParamSet::ro, 1.5f}),
                         [](const ::testing::TestParamInfo<CodeCase>& p) { return p.param.lastCode; });

TEST_F(EditTest, MaterialCodesTakeTheirRow) {
    struct Case { const char* code; float ro, tc; };
    // The parameters carry over from one pass to the next. Copper comes last because it is also
    // the starting material: after "pr" its ro has to go from 0.15 back to 0.0175.
    for (const Case c : {Case{"al", 0.028f, 0.49f}, Case{"st", 0.098f, 0.62f}, Case{"ni", 1.05f, 0.015f},
                         Case{"pr", 0.15f, 0.4f}, Case{"cu", 0.0175f, 0.4f}}) {
        keys.push(c.code);
        editParameter();
        EXPECT_EQ(params.ro, c.ro) << c.code;
        EXPECT_EQ(params.tc, c.tc) << c.code;
        EXPECT_EQ(params.materialCode, c.code);
        EXPECT_EQ(params.lastCode, c.code);
    }
}

struct PromptCase {
    const char* keys;
    std::string_view prompt;
    friend void PrintTo(const PromptCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.keys); }
};

class EditPromptTest : public EditTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(EditPromptTest, UsesItsOwnText) {
    keys.push(GetParam().keys);
    editParameter();
    // On a fresh screen the menu takes rows 1 to 13, so the prompt lands on row 14, with the typed
    // digit echoed right behind it.
    EXPECT_EQ(row(14), s(GetParam().prompt) + "1");
}

INSTANTIATE_TEST_SUITE_P(EachPrompt, EditPromptTest,
                         ::testing::Values(PromptCase{"ih1\r", t::kEditPromptCurrent},
                                           PromptCase{"th1\r", t::kEditPromptOverheating},
                                           PromptCase{"dh1\r", t::kEditPromptDiameter},
                                           PromptCase{"hh1\r", t::kEditPromptThickness},
                                           PromptCase{"ro1\r", t::kEditPromptResistivity},
                                           PromptCase{"rh1\r", t::kEditPromptResistance}),
                         [](const ::testing::TestParamInfo<PromptCase>& p) { return std::string(p.param.keys, 2); });

TEST_F(EditTest, DiameterMeansRoundWire) {
    keys.push("dh2\r");
    editParameter();
    EXPECT_EQ(params.dh, 2.0f);
    // A zero thickness is what marks a round wire; the width is kept although it no longer
    // applies.
    EXPECT_EQ(params.hh, 0.0f);
    EXPECT_EQ(params.wh, 4.0f);
}

TEST_F(EditTest, WidthOnAStripAsksForNoThickness) {
    keys.push("wh6\r");
    editParameter();
    EXPECT_EQ(countRowsStartingWith(rows(), t::kEditPromptThickness), 0);
    EXPECT_EQ(params.wh, 6.0f);
    EXPECT_EQ(params.hh, 1.0f);
}

TEST_F(EditTest, WidthAfterRoundWireAsksForAThickness) {
    // Negative zero compares equal to zero, so it must count as round wire too; a check of the
    // sign or the raw bits would miss it.
    params.hh = -0.0f;
    keys.push("wh6\r2\r");
    editParameter();
    EXPECT_EQ(row(14), s(t::kEditPromptWidth) + "6");
    EXPECT_EQ(row(15), s(t::kEditPromptThickness) + "2");
    EXPECT_EQ(params.wh, 6.0f);
    EXPECT_EQ(params.hh, 2.0f);
}

TEST_F(EditTest, ResistivityKeepsTheCoefficient) {
    // 0.62 differs from copper's 0.4, so a coefficient reloaded from the material's row would be
    // noticed.
    params.tc = 0.62f;
    keys.push("ro2\r");
    editParameter();
    EXPECT_EQ(params.ro, 2.0f);
    EXPECT_EQ(params.tc, 0.62f);
    EXPECT_EQ(params.materialCode, "ro");
}

struct UnknownCodeCase {
    const char* name;
    std::string keys;
    std::string lastCode;
    friend void PrintTo(const UnknownCodeCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.keys); }
};

class EditUnknownCodeTest : public EditTest, public ::testing::WithParamInterface<UnknownCodeCase> {};

TEST_P(EditUnknownCodeTest, ChangesNothing) {
    const UnknownCodeCase& c = GetParam();
    const ParamSet before = params;
    keys.push(c.keys);
    editParameter();
    EXPECT_EQ(params.lastCode, c.lastCode);
    EXPECT_EQ(params.rh, before.rh);
    EXPECT_EQ(params.ro, before.ro);
    EXPECT_EQ(params.hh, before.hh);
    EXPECT_EQ(params.materialCode, "cu");
    EXPECT_EQ(currentFrame().cursorRow, 14);  // no prompt was written
}

// An arrow or function key arrives as a zero byte plus a second byte, so the expected strings need
// explicit lengths or they would end at the zero. The literal "c" stands apart because \x48c would
// be read as one longer hex escape.
INSTANTIATE_TEST_SUITE_P(
    CodesThatMatchNothing, EditUnknownCodeTest,
    ::testing::Values(UnknownCodeCase{"upper case", "RH", "RH"},
                      UnknownCodeCase{"mixed case", "Cu", "Cu"},
                      // ESC as the second key does not end anything
                      UnknownCodeCase{"Esc second", "r\x1b", std::string("r\x1b")},
                      UnknownCodeCase{"Up then c", "\x1b[Ac", std::string("\0\x48" "c", 3)},  // three bytes
                      UnknownCodeCase{"Up then F1", "\x1b[A\x1bOP", std::string("\0\x48\0\x3b", 4)}),  // four bytes
    testing::NameOfCase());

TEST_F(EditTest, CreditsBoxThenResultsAndTheClosingKeyIsNotACode) {
    // After the menu of an earlier screen the box must scroll the window.
    for (int i = 0; i < 8; ++i) printLine("x");
    keys.push("**");
    keys.push("q");      // closes the box
    keys.push("rh9\r");  // the next code
    editParameter();
    EXPECT_EQ(params.lastCode, "**");
    // Calling back() on an empty vector is undefined, hence the fatal assertion first.
    ASSERT_FALSE(display.cleared.empty());
    const Frame box = display.cleared.back();  // the screen right before the results came back
    // The box scrolled up to rows 18 to 23: empty row, top, three lines, bottom.
    EXPECT_EQ(rowText(box, 18), "");
    EXPECT_EQ(rowText(box, 19), s(t::kBoxTop));
    EXPECT_EQ(rowText(box, 23), s(t::kBoxBottom));
    EXPECT_EQ(rowText(box, 24), "");
    for (int r = 20; r <= 22; ++r) {
        // Cell indexes count from 0, so cells[18] is column 19.
        const auto& cells = box.cells[r - 1];
        EXPECT_EQ(cells[1].attr, 0x1C) << r;           // the frame in 12
        EXPECT_EQ(cells[3].attr, 0x1A) << r;           // the credit text in 10
        EXPECT_EQ(cells[17].ch, ' ') << r;             // each text ends in a blank
        EXPECT_EQ(cells[18].ch, 0xB3) << r;            // │ right under ┐
        EXPECT_EQ(cells[18].attr, 0x1C) << r;
    }
    EXPECT_EQ(box.cells[18][18].ch, 0xBF);
    // The length is in bytes: a blank, three UTF-8 bytes for the bar and another blank make 5.
    EXPECT_EQ(rowText(box, 20).substr(0, 5), " \u2502 ");
    // The results were drawn again in 14.
    EXPECT_EQ(currentAttribute(), 0x1E);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2).rfind(" Медь:", 0), 0u);

    // The second call finds "rh9" still queued, which shows that the box took exactly one key, the
    // "q".
    editParameter();
    EXPECT_EQ(params.lastCode, "rh");
    EXPECT_EQ(params.rh, 9.0f);
}

}  // namespace
}  // namespace shuntcalc
