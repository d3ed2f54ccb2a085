// The results screen as text: which rows it takes, and how each row is
// written.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "compute/sizing.h"
#include "console/ends/charset.h"
#include "console/screen/cp866.h"
#include "screens/results.h"
#include "screens/results_text.h"
#include "support/program_fixture.h"
#include "support/reference_inputs.h"

namespace shuntcalc {
namespace {

void put(Frame& frame, int row, std::string_view utf8) {
    const std::string bytes = cp866(utf8);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        frame.cells[static_cast<std::size_t>(row - 1)][i].ch = static_cast<std::uint8_t>(bytes[i]);
}

TEST(ResultsText, RowsFromTheSecondToTheOneAboveTheCursorWithoutTrailingBlanks) {
    Frame frame;
    put(frame, 1, "top");
    put(frame, 2, "Медь  ");
    put(frame, 4, "x");
    frame.cells[3][1].ch = 0;  // a blank too
    put(frame, 5, "under the cursor");
    frame.cursorRow = 5;
    EXPECT_EQ(resultsText(frame, utf8GlyphBytes()), "Медь\n\nx\n");
    frame.cursorRow = 2;
    EXPECT_EQ(resultsText(frame, utf8GlyphBytes()), "");
}

class ResultsTextTest : public testing::ProgramFixture {};

// Right after the code ro the temperature error's row stays empty: it is
// still one of the results' rows.
TEST_F(ResultsTextTest, TheResultsScreenEndsAtItsLastRowEvenAnEmptyOne) {
    params = testing::referenceInputs("ro", 0.0f);
    params.materialCode = "cu";
    computeSizing();
    showResults();
    const std::string text = resultsText(currentFrame(), utf8GlyphBytes());
    EXPECT_EQ(text.rfind(" Медь:", 0), 0u) << text;
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n") << text;
    EXPECT_EQ(text.find(" \n"), std::string::npos) << text;
    // The rule of the text: every row up to the cursor's, from the second on.
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(static_cast<int>(lines), currentFrame().cursorRow - 2);
}

}  // namespace
}  // namespace shuntcalc
