#pragma once
// A live keyboard with a sense of time: bytes typed ahead are there for any
// read, bytes typed later arrive only while the program waits without limit
// (a read with a finite timeout, even the Esc timeout, finds the typist still
// idle). Lets tests tell "keys already waiting" from "the next key pressed".

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/keyboard/key_source.h"

namespace shuntcalc::testing {

class TypistKeySource : public KeySource {
public:
    // Typed before the program looks: any read gets it.
    void typeAhead(std::string bytes) { chunks_.push_back({std::move(bytes), false}); }
    // Typed only once the program waits for a key.
    void typeLater(std::string bytes) { chunks_.push_back({std::move(bytes), true}); }

    ReadStatus read(std::string& bytes, int timeoutMs) override {
        timeouts.push_back(timeoutMs);
        if (onRead) onRead(timeoutMs);
        if (chunks_.empty() || (chunks_.front().later && timeoutMs >= 0)) return ReadStatus::Timeout;
        bytes += chunks_.front().bytes;
        chunks_.pop_front();
        return ReadStatus::Data;
    }
    bool live() const override { return true; }
    bool reportsAllKeys() const override { return allKeys; }

    bool exhausted() const { return chunks_.empty(); }

    std::vector<int> timeouts;              // every read's timeout, in order
    std::function<void(int)> onRead;        // called at every read, before it answers
    bool allKeys = false;

private:
    struct Chunk {
        std::string bytes;
        bool later;
    };
    std::deque<Chunk> chunks_;
};

}  // namespace shuntcalc::testing
