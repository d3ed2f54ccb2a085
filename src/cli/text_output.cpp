#include "cli/text_output.h"

#include <sstream>
#include <vector>

#include "console/ends/page_display.h"
#include "console/screen/screen.h"
#include "base/params.h"
#include "screens/colors.h"
#include "screens/results.h"

namespace shuntcalc::cli {

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The results screen of the parameter set, from its row 2 to the row above
// the cursor (row 1 is empty, and the cursor stands below the last line;
// a long inputs line that wraps moves that end down).
std::string resultsRows(const ParamSet& sized, const PageDisplay& page) {
    params = sized;
    resetConsole();
    setTextMode();
    setColor(colors::kWorking, colors::kWorkingBackground);
    showResults();
    const Frame& frame = currentFrame();
    const std::vector<std::string> lines = splitLines(page.pageText(frame));
    std::string out;
    for (int row = 2; row < frame.cursorRow; ++row) {
        const auto index = static_cast<std::size_t>(row - 1);
        out += index < lines.size() ? lines[index] : std::string{};
        out += '\n';
    }
    return out;
}

}  // namespace

std::string outcomeText(const Outcome& outcome, std::string_view charsetName, GlyphUse use) {
    // Only its page text is used; nothing is written to the descriptor.
    const PageDisplay page(-1, charsetName, use);
    std::string out = resultsRows(outcome.designed.params, page);
    if (const auto& wire = outcome.standardWire) {
        const std::string title = wire->series == WireSeries::R20 ? "R20 " + wire->wire.name : wire->wire.name;
        out += "\n Standard wire " + title + ":\n";
        out += resultsRows(wire->sizing.params, page);
    }
    return out;
}

}  // namespace shuntcalc::cli
