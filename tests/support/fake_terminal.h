#pragma once
// Test doubles for the terminal seam: a display that records what the
// console presents, and a key source that plays back scripted bytes.

#include <deque>
#include <string>
#include <vector>

#include "console/screen/display.h"
#include "console/keyboard/key_source.h"

namespace shuntcalc::testing {

class RecordingDisplay : public Display {
public:
    void present(const Frame& frame) override { presented.push_back(frame); }
    void aboutToClear(const Frame& frame) override { cleared.push_back(frame); }
    void bell() override { ++bells; }
    bool isTerminal() const override { return terminal; }

    std::vector<Frame> presented;
    std::vector<Frame> cleared;
    int bells = 0;
    bool terminal = true;
};

// Each read hands out the next scripted chunk. When the script is used up a
// read reports End (a pipe that closed) or, for a live source, Timeout.
class ScriptedKeySource : public KeySource {
public:
    explicit ScriptedKeySource(bool isLive = false) : live_(isLive) {}
    void push(std::string chunk) { chunks_.push_back(std::move(chunk)); }
    ReadStatus read(std::string& bytes, int timeoutMs) override;
    bool live() const override { return live_; }
    bool reportsAllKeys() const override { return reportsAllKeys_; }
    void setReportsAllKeys(bool on) { reportsAllKeys_ = on; }
    bool exhausted() const { return chunks_.empty(); }

    std::vector<int> timeouts;  // the timeout of every read, in order

private:
    std::deque<std::string> chunks_;
    bool live_;
    bool reportsAllKeys_ = false;
};

// Screen text helpers: a row as UTF-8 with trailing blanks kept or trimmed.
std::string rowText(const Frame& frame, int row, bool trimRight = true);
std::vector<std::string> screenRows(const Frame& frame);  // 25 rows, trimmed

}  // namespace shuntcalc::testing
