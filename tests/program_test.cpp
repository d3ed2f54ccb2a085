// The whole program on the console model: the start-up dialog, the main
// loop, and the ways it ends (ESC, a fault, a fault before the handler).
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/bit_cast.h"
#include "base/program_end.h"
#include "base/fault.h"
#include "control/fault_exit.h"
#include "control/program.h"
#include "console/ends/charset.h"
#include "screens/results_text.h"
#include "screens/texts.h"
#include "support/case_name.h"
#include "support/program_fixture.h"
#include "support/text_string.h"
#include "support/typist_key_source.h"

namespace shuntcalc {
namespace {

using testing::ProgramFixture;
using testing::rowText;
using testing::s;
namespace t = texts;

// True only when each cell is a space in attribute 0x1E (background 1, foreground 14) and the
// cursor is back at row 1, column 1. A screen blanked in another colour, or one with the cursor
// left elsewhere, does not pass.
bool blankBlueScreen(const Frame& frame) {
    for (const auto& r : frame.cells)
        for (const Cell& c : r)
            if (c.ch != ' ' || c.attr != 0x1E) return false;
    return frame.cursorRow == 1 && frame.cursorCol == 1;
}

class ProgramTest : public ProgramFixture {};

TEST_F(ProgramTest, StartUpDialogFillsTheInputsAndSelectsTheMaterial) {
    // Each number ends with a carriage return, while the material code is complete after its two
    // letters. A "\r" after "ni" would be left over as an extra key.
    keys.push("0.001\r10\r50\r0\rni");
    startUp();
    const std::vector<std::string> expected = {
        s(t::kStartPromptResistance) + "0.001",
        s(t::kStartPromptCurrent) + "10",
        s(t::kStartPromptOverheating) + "50",
        s(t::kStartThicknessQuestion),
        s(t::kStartPromptThickness) + "0",
        " Матеpиал шунта (ввести две буквы индекса):",
        s(t::kStartMaterialList),
        "",
    };
    // Rows count from 1 and the vector from 0. The empty eighth entry is the row where the cursor
    // is left, so nothing may be printed after the material list, not even the typed code.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(row(int(i) + 1), expected[i]) << i + 1;
    EXPECT_EQ(currentFrame().cursorRow, 8);
    EXPECT_EQ(currentFrame().cursorCol, 1);
    EXPECT_EQ(attrAt(1, 1), 0x1E);
    EXPECT_EQ(attrAt(25, 80), 0x1E);
    EXPECT_EQ(params.rh, 0.001f);
    EXPECT_EQ(params.ih, 10.0f);
    EXPECT_EQ(params.th, 50.0f);
    EXPECT_EQ(params.hh, 0.0f);
    // The dialog leaves the same code in all three fields. Later passes change lastCode, as the
    // ESC checks further down show.
    EXPECT_EQ(params.materialCode, "ni");
    EXPECT_EQ(params.lastCode, "ni");
    EXPECT_EQ(params.startCode, "ni");
    // The bits of the table's nichrome row, 1.05 and 0.015 as singles. Comparing bits catches a
    // value that went through another rounding on its way to params.
    EXPECT_EQ(bitCast<std::uint32_t>(params.ro), 0x3F866666u);
    EXPECT_EQ(bitCast<std::uint32_t>(params.tc), 0x3C75C28Fu);
    EXPECT_TRUE(faultExitInstalled());
}

class UnknownStartMaterialTest : public ProgramTest, public ::testing::WithParamInterface<const char*> {};

// A code without a matching row is no error at start-up: it is stored as typed, and the
// resistivity and coefficient keep the zeros of a fresh parameter set.
TEST_P(UnknownStartMaterialTest, LeavesResistivityZero) {
    keys.push(std::string("1\r1\r1\r1\r") + GetParam());
    startUp();
    EXPECT_EQ(params.ro, 0.0f);
    EXPECT_EQ(params.tc, 0.0f);
    EXPECT_EQ(params.materialCode, GetParam());
}

// The code doubles as the test name, so a new value must consist of letters, digits or underscores
// and must not repeat.
INSTANTIATE_TEST_SUITE_P(EachCode, UnknownStartMaterialTest, ::testing::Values("CU", "Cu", "ro", "dh"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

TEST_F(ProgramTest, TypicalPassEndsWithResultsAndMenuOnScreen) {
    // After "cu" come the first results; "ih" picks the current at the menu, "20\r" replaces the
    // 10 A and gives the second results, and ESC ends the loop.
    keys.push("0.001\r10\r50\r0\rcuih20\r\x1b");
    runProgram();
    EXPECT_EQ(params.ih, 20.0f);
    EXPECT_EQ(params.lastCode, "\x1b");
    // Second pass: current 20 A designs a thicker wire (dh grows as I^(2/3)).
    EXPECT_EQ(row(3), s(t::kResistanceLabel) + " .001 " + s(t::kResistanceUnit) + s(t::kCurrentLabel) +
                          " 20 " + s(t::kCurrentUnit) + s(t::kOverheatingLabel) + " 50 " +
                          s(t::kOverheatingUnit));
    // Twice the current gives 2^(2/3), about 1.59 times the diameter, so 1.42 cannot be left over
    // from the first pass, which gives about 0.89.
    EXPECT_EQ(row(6), s(t::kDiameterLabel) + " 1.42 " + s(t::kMillimetres));
    EXPECT_EQ(row(21), s(t::kMenuExit));
    EXPECT_TRUE(keys.exhausted());
    // Every screen was cleared by the next one: start-up, first results, second results.
    ASSERT_GE(display.cleared.size(), 3u);
    // The dialog is entry 1 because entry 0 comes from the clear made before the dialog was drawn.
    EXPECT_EQ(rowText(display.cleared[1], 1), s(t::kStartPromptResistance) + "0.001");
}

// recordResults is a plain function with no object to keep state in, so the texts collect here.
// They outlive a test, which is why the test empties the list first.
std::vector<std::string> offeredResults;
void recordResults(const Frame& frame) { offeredResults.push_back(resultsText(frame, utf8GlyphBytes())); }

TEST_F(ProgramTest, EachResultsScreenIsOfferedAsTextBeforeTheMenu) {
    offeredResults.clear();
    keys.push("0.001\r10\r50\r0\rcuih20\r\x1b");
    runProgram(recordResults);
    ASSERT_EQ(offeredResults.size(), 2u);
    // Each as the screen showed it, the second with the current edited.
    EXPECT_EQ(offeredResults[1].rfind(" Медь:", 0), 0u) << offeredResults[1];
    EXPECT_NE(offeredResults[0].find(s(t::kCurrentLabel) + " 10 "), std::string::npos) << offeredResults[0];
    EXPECT_NE(offeredResults[1].find(s(t::kCurrentLabel) + " 20 "), std::string::npos) << offeredResults[1];
    // The newline in the searched text also proves that no padding follows the unit.
    EXPECT_NE(offeredResults[1].find(s(t::kDiameterLabel) + " 1.42 " + s(t::kMillimetres) + "\n"), std::string::npos);
    EXPECT_EQ(offeredResults[1].find(s(t::kMenuRule)), std::string::npos) << "the menu is no result";
}

TEST_F(ProgramTest, EscAsFirstMaterialKeyEndsBeforeAnyCalculation) {
    // The overheating is 0, which would divide by zero if a calculation ran and leave a blank blue
    // screen. The dialog still being visible below therefore proves that ESC was acted on first.
    keys.push("1\r1\r0\r0\r");
    keys.push("\x1b");
    // The material prompt takes two keys even when the first is ESC. Without this one the input
    // would run out before the loop test is reached.
    keys.push("z");
    runProgram();
    EXPECT_EQ(params.lastCode, std::string("\x1bz"));
    EXPECT_EQ(row(7), s(t::kStartMaterialList));  // the start-up dialog stays
    EXPECT_EQ(params.dh, 0.0f);                    // no calculation ran
}

TEST_F(ProgramTest, LoopTestOnAnEmptyCodeIsAnIllegalFunctionCall) {
    // Inputs that would calculate without a fault: only the test itself may fail.
    params.rh = 0.001f;
    params.ih = 10.0f;
    params.th = 50.0f;
    params.ro = 0.0175f;
    params.materialCode = "cu";
    params.lastCode.clear();
    // No keys are pushed, so a loop that got past its test would calculate and then run out of
    // input at the menu. That shows as ProgramEnd, which tells it apart from the expected Fault.
    try {
        mainLoop();
        ADD_FAILURE() << "the loop ran on an empty code";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.number(), kIllegalFunctionCall);
    } catch (const ProgramEnd&) {
        ADD_FAILURE() << "the loop ran on an empty code and waited for keys";
    }
    EXPECT_EQ(params.dh, 0.0f);  // no calculation ran
}

TEST_F(ProgramTest, FaultInTheCalculationClearsToBlueAndEnds) {
    keys.push("0.001\r10\r0\r0\rcu");  // zero overheating divides by zero
    runProgram();
    EXPECT_TRUE(blankBlueScreen(currentFrame()));
    // The fault does not leave runProgram as an exception; the handling flag stays set after the
    // program has ended.
    EXPECT_TRUE(handlingFault());
    EXPECT_TRUE(keys.exhausted());
}

TEST_F(ProgramTest, FaultWhileResultsAreDrawnClearsThePartialScreen) {
    // A resistance so small that the length (about 3.6e-38 mm) is too close to
    // 0 to be rounded for display: the fault comes on the fifth row.
    keys.push("1e-42\r10\r50\r0\rcu");
    runProgram();
    EXPECT_TRUE(blankBlueScreen(currentFrame()));
    ASSERT_FALSE(display.cleared.empty());
    // The current frame is already blank, so the half-drawn results can be seen only in the copy
    // the display kept at the last clear.
    const Frame partial = display.cleared.back();
    EXPECT_EQ(rowText(partial, 2).rfind(" Медь:", 0), 0u);
    EXPECT_EQ(rowText(partial, 3).rfind(s(t::kResistanceLabel), 0), 0u);
    // The whole row equals the label: it was printed before the number was formatted, and the
    // fault came in between.
    EXPECT_EQ(rowText(partial, 5), s(t::kLengthLabel));
}

TEST_F(ProgramTest, FaultBeforeTheHandlerGivesTheErrorReport) {
    display.terminal = false;  // no closing sequence to wait in
    routeFault(Fault(kIllegalFunctionCall));
    // Only the beginning is compared, since what follows "at " is not fixed by this test.
    EXPECT_EQ(row(1).rfind("Illegal function call in shuntcalc at ", 0), 0u) << row(1);
    EXPECT_EQ(currentFrame().cursorRow, 2);
}

TEST_F(ProgramTest, FaultInsideTheFaultExitGivesTheErrorReport) {
    // Inside the fault exit there is no second handler either.
    display.terminal = false;
    setTextMode();
    setColor(14, 1);
    // Gives the fault exit something to clear, so that the blank screen below is its doing.
    printText("before");
    installFaultExit();
    routeFault(Fault(kOverflow));
    EXPECT_TRUE(blankBlueScreen(currentFrame()));
    printText("abc");
    routeFault(Fault(kDivisionByZero));
    // The report does not overwrite or continue a started line: with the cursor behind "abc" it
    // moves to row 2.
    EXPECT_EQ(row(1), "abc");
    EXPECT_EQ(row(2).rfind("Division by zero in shuntcalc", 0), 0u) << row(2);
}

TEST_F(ProgramTest, ErrorReportOnATerminalWaitsForAKeyBelowIt) {
    testing::TypistKeySource typist;
    typist.typeAhead("x");   // typed before the report: discarded
    typist.typeLater("k");   // the key that ends the program
    attachKeySource(&typist);
    routeFault(Fault(kIllegalFunctionCall));
    EXPECT_EQ(row(1).rfind("Illegal function call in shuntcalc at ", 0), 0u) << row(1);
    EXPECT_EQ(row(2), "Hit any key to return to system");
    EXPECT_EQ(currentFrame().cursorRow, 3);
    EXPECT_EQ(currentFrame().cursorCol, 1);
    EXPECT_TRUE(typist.exhausted());
    // The typist is a local object, so it is detached before it goes out of scope. The checks
    // above are EXPECT, not ASSERT, so that a failed one still gets here.
    attachKeySource(nullptr);
}

// The outcome both mains pass on, for each way the program ends.
struct OutcomeCase {
    const char* name;
    std::string keys;
    // Handed to runToEnd, so that a failure while opening the ends is turned into an outcome like
    // any other.
    void (*openEnd)();
    Ending ending;
    int status;
    std::string message;  // the start of it
    std::string faultText;
    // Lets GoogleTest show the case by name instead of dumping the bytes of the struct.
    friend void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture has attached the test's ends already.
void openNothing() {}
void openFailing() { throw std::runtime_error("no end to open"); }
// An int is not a std::exception and has no what(), so the expected message stops at "internal
// error" with no reason after it.
void openThrowingNoException() { throw 42; }

class ProgramOutcomeTest : public ProgramTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ProgramOutcomeTest, TellsHowTheProgramEnded) {
    const OutcomeCase& c = GetParam();
    keys.push(c.keys);
    const ProgramOutcome outcome = runToEnd(c.openEnd);
    EXPECT_EQ(outcome.ending, c.ending);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.message.substr(0, c.message.size()), c.message) << outcome.message;
    // An empty expected text is a prefix of everything, so the line above would accept any message
    // there. This one demands that both are empty or neither is.
    EXPECT_EQ(outcome.message.empty(), c.message.empty()) << outcome.message;
    EXPECT_EQ(outcome.faultText, c.faultText);
}

// Status 0 covers ESC, break and also a calculation fault, whose text travels in faultText with an
// empty message. Input running out gives 1, and an exception while opening the ends gives 70.
INSTANTIATE_TEST_SUITE_P(
    EachEnd, ProgramOutcomeTest,
    ::testing::Values(
        OutcomeCase{"Esc", "0.001\r10\r50\r0\rcu\x1b", openNothing, Ending::Escape, 0, "", ""},
        OutcomeCase{"fault", "0.001\r10\r0\r0\rcu", openNothing, Ending::Fault, 0, "", "Division by zero"},
        OutcomeCase{"break", "0.001\r1\x03", openNothing, Ending::Break, 0, "", ""},
        OutcomeCase{"input ran out", "0.001\r10", openNothing, Ending::Error, 1, "shuntcalc: keyboard input ended", ""},
        OutcomeCase{"end that fails to open", "", openFailing, Ending::Error, 70,
                    "shuntcalc: internal error: no end to open", ""},
        OutcomeCase{"no exception", "", openThrowingNoException, Ending::Error, 70, "shuntcalc: internal error", ""}),
    testing::NameOfCase());

TEST_F(ProgramTest, InputThatRunsOutEndsWithAFailureStatus) {
    // The keys last through the first results and stop at the menu, where the next read finds
    // nothing.
    keys.push("0.001\r10\r50\r0\rcu");
    try {
        runProgram();
        FAIL() << "the program went on without input";
    } catch (const ProgramEnd& end) {
        // Called directly, runProgram lets ProgramEnd through to its caller; runToEnd is what
        // turns it into an outcome. The exact status and text are checked in the table above.
        EXPECT_NE(end.status, 0);
        EXPECT_FALSE(end.message.empty());
    }
}

}  // namespace
}  // namespace shuntcalc
