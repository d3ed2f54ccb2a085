// Random key bytes into the numeric prompt and its line editor: nothing may
// crash, the line never exceeds its limit, and the cursor never leaves the
// screen, wherever the line starts and however it wraps and scrolls.
//
// Input: byte 0 the start row, byte 1 the start column, byte 2 the prompt
// length, byte 3 bit 0 a live terminal (else a pipe) and the remaining bits
// the chunk size of the live typing; the rest are the typed bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen/display.h"
#include "console/keyboard/key_decoder.h"
#include "console/keyboard/key_source.h"
#include "console/keyboard/keyboard.h"
#include "console/prompt/line_editor.h"
#include "base/program_end.h"
#include "console/prompt/prompt.h"
#include "console/screen/screen.h"

namespace {

using namespace shuntcalc;

void require(bool condition) {
    if (!condition) std::abort();
}

void checkCursor(const Frame& frame) {
    require(frame.cursorRow >= 1 && frame.cursorRow <= kWindowRows);
    require(frame.cursorCol >= 1 && frame.cursorCol <= kCols + 1);
}

class CheckingDisplay : public Display {
public:
    void present(const Frame& frame) override { checkCursor(frame); }
    void aboutToClear(const Frame&) override {}
    void bell() override {}
    // Not a terminal: the closing sequence after a break would only pause.
    bool isTerminal() const override { return false; }
};

class FuzzKeySource : public KeySource {
public:
    FuzzKeySource(std::string_view bytes, bool isLive, std::size_t chunk)
        : bytes_(bytes), live_(isLive), chunk_(chunk) {}
    ReadStatus read(std::string& out, int) override {
        if (bytes_.empty()) return live_ ? ReadStatus::Timeout : ReadStatus::End;
        const std::size_t n = live_ ? std::min(chunk_, bytes_.size()) : bytes_.size();
        out.append(bytes_.substr(0, n));
        bytes_.remove_prefix(n);
        return ReadStatus::Data;
    }
    bool live() const override { return live_; }

private:
    std::string_view bytes_;
    bool live_;
    std::size_t chunk_;
};

void startAt(int row, int col) {
    Frame& frame = mutableFrame();
    frame.cursorRow = row;
    frame.cursorCol = col;
}

// The prompt as the program runs it, until the input runs out or breaks.
void runPrompt(int row, int col, std::size_t promptLength, bool isLive, std::size_t chunk, std::string_view keys) {
    resetConsole();
    resetKeyboard();
    CheckingDisplay display;
    FuzzKeySource source(keys, isLive, chunk);
    attachDisplay(&display);
    attachKeySource(&source);
    setTextMode();
    setColor(14, 1);
    clearScreen();
    startAt(row, col);
    const std::string prompt(promptLength, '?');
    try {
        for (;;) {
            promptNumber(prompt);
            checkCursor(currentFrame());
        }
    } catch (const ProgramEnd&) {
    }
    checkCursor(currentFrame());
    resetKeyboard();
    resetConsole();
}

// The editor alone, every key checked.
void runEditor(int row, int col, std::string_view bytes) {
    resetConsole();
    setTextMode();
    KeyDecoder decoder;
    std::vector<Key> keys;
    decoder.feed(bytes, keys);
    decoder.flush(keys);
    LineEditor editor = startEditing(row, col);
    showLine(editor, 0);
    for (const Key& key : keys) {
        const EditStep step = applyKey(editor, key);
        showLine(editor, step.changedFrom);
        require(editor.text.size() <= kMaxLineLength);
        require(editor.pos <= editor.text.size());
        require(editor.shown == editor.text.size());
        require(editor.startRow >= 1);
        checkCursor(currentFrame());
        if (step.outcome != EditOutcome::Continue) editor = startEditing(currentFrame().cursorRow, std::min(currentFrame().cursorCol, kCols));
    }
    resetConsole();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const int row = 1 + data[0] % kWindowRows;
    const int col = 1 + data[1] % kCols;
    const std::size_t promptLength = data[2] % 100;
    const bool isLive = (data[3] & 1) != 0;
    const std::size_t chunk = 1 + (data[3] >> 1);
    const std::string_view keys(reinterpret_cast<const char*>(data + 4), size - 4);
    runPrompt(row, col, promptLength, isLive, chunk, keys);
    runEditor(row, col, keys);
    return 0;
}
