#pragma once
// A fixture that runs the program's dialogs on the console model: scripted
// key bytes in (delivered as a typist would, one key whenever the program
// waits), the frames the console presents out, and a fresh parameter set,
// console, keyboard and fault exit for every test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen/screen.h"
#include "support/fake_terminal.h"
#include "support/program_state.h"

namespace shuntcalc::testing {

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override { startProgramState(&display, &keys); }
    void TearDown() override { endProgramState(); }
    // The screen as the program owns it now, row by row, trailing blanks trimmed.
    std::vector<std::string> rows() const { return screenRows(currentFrame()); }
    std::string row(int number) const { return rowText(currentFrame(), number); }
    int attrAt(int rowNumber, int col) const {
        return currentFrame().cells[rowNumber - 1][col - 1].attr;
    }

    RecordingDisplay display;
    ScriptedKeySource keys{false};
};

}  // namespace shuntcalc::testing
