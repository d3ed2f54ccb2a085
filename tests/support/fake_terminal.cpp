#include "support/fake_terminal.h"

#include "console/screen/cp866.h"

namespace shuntcalc::testing {

ReadStatus ScriptedKeySource::read(std::string& bytes, int timeoutMs) {
    timeouts.push_back(timeoutMs);
    if (chunks_.empty()) return live_ ? ReadStatus::Timeout : ReadStatus::End;
    bytes += chunks_.front();
    chunks_.pop_front();
    return ReadStatus::Data;
}

std::string rowText(const Frame& frame, int row, bool trimRight) {
    std::string bytes;
    for (const Cell& cell : frame.cells[static_cast<std::size_t>(row - 1)]) bytes += static_cast<char>(cell.ch);
    if (trimRight) {
        auto end = bytes.find_last_not_of(' ');
        bytes.erase(end == std::string::npos ? 0 : end + 1);
    }
    return utf8FromCp866(bytes);
}

std::vector<std::string> screenRows(const Frame& frame) {
    std::vector<std::string> rows;
    for (int row = 1; row <= kRows; ++row) rows.push_back(rowText(frame, row));
    return rows;
}

}  // namespace shuntcalc::testing
