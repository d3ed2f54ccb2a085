#include "console/keyboard/keyboard.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/keyboard/key_decoder.h"
#include "console/keyboard/key_queue.h"
#include "base/program_end.h"
#include "console/screen/screen.h"

namespace shuntcalc {

namespace {

// The Esc timeout: SHUNTCALC_ESC_DELAY when set to a whole number of
// milliseconds up to kMaxEscDelayMs, otherwise 50. Read when a key source is
// attached.
constexpr int kDefaultEscDelayMs = 50;
constexpr int kMaxEscDelayMs = 10000;
constexpr int kNoLimit = -1;
// The pause before the closing sequence's key wait: long enough that a key
// still bouncing from the break is not taken as the answer, short enough to
// go unnoticed.
constexpr int kClosingPauseMs = 100;

constexpr const char* kInputEndedMessage = "shuntcalc: keyboard input ended";
constexpr std::string_view kHitAnyKey = "Hit any key to return to system";

// The one keyboard state of the program.
struct Keyboard {
    KeySource* source = nullptr;
    KeyDecoder decoder;
    // Keys that count as typed and waiting, oldest first.
    std::deque<Key> queue;
    // Only for a non-live source: keys already decoded from the stream but
    // not yet "pressed". A pipe delivers its bytes in big chunks; each byte
    // must count as pressed only when the program next waits, or the edit
    // dialog's discarding of waiting keys would swallow the whole script.
    std::deque<Key> unread;
    bool ended = false;          // the source reported End (or can deliver nothing more)
    bool modifierPressed = false;  // a Shift, Ctrl or Alt press seen since waitKey began
    std::uint64_t arrivals = 0;  // keys that became waiting keys so far
    // The arrival count at pollKey's last empty answer: when no key has
    // arrived since then, the next empty poll waits instead of returning at
    // once, so that a caller looping on pollKey sleeps in the kernel.
    std::optional<std::uint64_t> emptyPollAt;
    int escDelayMs = kDefaultEscDelayMs;
};

Keyboard kb;

int escDelayFromEnvironment() {
    const char* value = std::getenv("SHUNTCALC_ESC_DELAY");
    if (value == nullptr || *value == '\0') return kDefaultEscDelayMs;
    char* end = nullptr;
    errno = 0;
    const long ms = std::strtol(value, &end, 10);
    // strtol takes blanks before the number; blanks after it are as harmless.
    while (end != value && std::isspace(static_cast<unsigned char>(*end)) != 0) ++end;
    if (errno != 0 || end == value || *end != '\0' || ms < 0 || ms > kMaxEscDelayMs) return kDefaultEscDelayMs;
    return static_cast<int>(ms);
}

bool isLive() { return kb.source != nullptr && kb.source->live(); }

[[noreturn]] void inputEnded() { throw ProgramEnd{1, kInputEndedMessage}; }

void receive(const std::vector<Key>& keys) {
    for (const Key& key : keys) {
        if (key.kind == KeyKind::ModifierOnly) {
            // Seen only by waitKey; a modifier alone is no key for any reader.
            kb.modifierPressed = true;
            continue;
        }
        if (isLive()) {
            kb.queue.push_back(key);
            ++kb.arrivals;
        } else {
            kb.unread.push_back(key);
        }
    }
}

// The one rule for when the sequence the decoder holds is complete. Bytes
// that arrive complete it (in the decoder), and so does the end of the
// input; beyond that, a read that waits this long and gets nothing completes
// it. kNoLimit: nothing is pending, or only bytes or the end can complete it.
//  - A pipe or a file has no timing: where one read ends says nothing about
//    where a key ends (a file comes in blocks of 4096 bytes).
//  - A terminal tells a lone Esc from the start of a sequence by a pause,
//    the Esc timeout.
//  - Under the kitty protocol every key comes as one whole report; only an
//    Esc byte of the legacy keyboard, typed before the terminal switched
//    over, still needs the pause.
int pendingWaitMs() {
    if (!kb.decoder.pending() || !isLive()) return kNoLimit;
    if (kb.source->reportsAllKeys() && !kb.decoder.pendingEscOnly()) return kNoLimit;
    return kb.escDelayMs;
}

// One read from the source, waiting up to timeoutMs (kNoLimit: without
// limit). Whatever the decoder completes, by the bytes read or by the rule
// above, becomes keys. Callers present the screen before a read that may
// block.
ReadStatus readSource(int timeoutMs) {
    if (kb.source == nullptr || kb.ended) {
        kb.ended = true;
        return ReadStatus::End;
    }
    // Asked before the read: the rule for what is pending now.
    const int patience = pendingWaitMs();
    std::string bytes;
    std::vector<Key> keys;
    ReadStatus status = kb.source->read(bytes, timeoutMs);
    // A wait without limit that still times out means the source can never
    // deliver again; anything else would leave a reader looping.
    if (status == ReadStatus::Timeout && timeoutMs == kNoLimit) status = ReadStatus::End;
    kb.decoder.feed(bytes, keys);
    const bool waitedOut = status == ReadStatus::Timeout && patience != kNoLimit && timeoutMs >= patience;
    if (status == ReadStatus::End || waitedOut) kb.decoder.flush(keys);
    if (status == ReadStatus::End) kb.ended = true;
    receive(keys);
    return status;
}

// Live source only: takes in what the terminal has already delivered,
// without waiting for new presses (beyond the Esc timeout of a sequence that
// has already begun).
void gatherAvailable() {
    if (!isLive()) return;
    while (!kb.ended) {
        if (readSource(0) == ReadStatus::Data) continue;
        const int patience = pendingWaitMs();
        if (patience == kNoLimit) return;
        presentScreen();
        if (readSource(patience) != ReadStatus::Data) return;
    }
}

// Non-live source: the next key of the stream counts as pressed now.
// Returns false when the stream has nothing left.
bool pressNextFromStream() {
    presentScreen();
    while (kb.unread.empty() && !kb.ended) readSource(kNoLimit);
    if (kb.unread.empty()) return false;
    kb.queue.push_back(kb.unread.front());
    kb.unread.pop_front();
    ++kb.arrivals;
    return true;
}

// One wait for more input: for a live source one blocking read, for a pipe
// one more key pressed. Ends the program when nothing can come any more.
void awaitInput() {
    if (!isLive()) {
        if (!pressNextFromStream()) inputEnded();
        return;
    }
    if (kb.ended) inputEnded();
    presentScreen();
    readSource(pendingWaitMs());
}

void needKey() {
    while (kb.queue.empty()) awaitInput();
}

}  // namespace

Key takeKey() {
    needKey();
    const Key key = kb.queue.front();
    kb.queue.pop_front();
    return key;
}

std::string readKeys(int count) {
    hideCursor();
    std::string keys;
    while (static_cast<int>(keys.size()) < count) {
        const Key key = takeKey();
        switch (key.kind) {
            case KeyKind::Character:
                keys += static_cast<char>(key.byte);
                break;
            case KeyKind::ScanCode:
            case KeyKind::Break:
                keys += '\0';
                break;
            case KeyKind::Unmappable:
            case KeyKind::Inert:
            case KeyKind::ModifierOnly:
                break;
        }
    }
    return keys;
}

std::string pollKey() {
    hideCursor();
    if (kb.queue.empty()) gatherAvailable();
    if (kb.queue.empty() && kb.emptyPollAt == kb.arrivals) awaitInput();
    if (kb.queue.empty()) {
        kb.emptyPollAt = kb.arrivals;
        return {};
    }
    const Key key = kb.queue.front();
    kb.queue.pop_front();
    switch (key.kind) {
        case KeyKind::Character:
            return std::string(1, static_cast<char>(key.byte));
        case KeyKind::ScanCode:
            return std::string{'\0', static_cast<char>(key.scan)};
        case KeyKind::Break:
        case KeyKind::Unmappable:
        case KeyKind::Inert:
        case KeyKind::ModifierOnly:
            break;
    }
    kb.emptyPollAt = kb.arrivals;
    return {};
}

void waitKey() {
    hideCursor();
    if (!isLive()) {
        if (!pressNextFromStream()) inputEnded();
        return;
    }
    // Keys typed before the call are waiting keys, not the press awaited.
    gatherAvailable();
    const std::uint64_t before = kb.arrivals;
    kb.modifierPressed = false;
    while (kb.arrivals == before && !kb.modifierPressed) awaitInput();
}

void attachKeySource(KeySource* source) {
    kb = Keyboard{};
    kb.source = source;
    kb.escDelayMs = escDelayFromEnvironment();
    // A script has no timing to tell Alt+x from Esc and x, and its writer
    // means the Esc key; sequences such as cursor keys still decode.
    if (source != nullptr && !source->live()) {
        kb.decoder.setInput(KeyInput::Stream);
    } else if (source != nullptr && source->reportsAllKeys()) {
        kb.decoder.setInput(KeyInput::KittyTerminal);
    }
}

KeySource* attachedKeySource() { return kb.source; }

void discardQueuedKeys() {
    kb.queue.clear();
    if (!isLive()) return;
    gatherAvailable();
    kb.queue.clear();
}

void runClosingSequence() {
    const Display* display = attachedDisplay();
    if (display == nullptr || !display->isTerminal() || !isLive()) return;
    // A new line only where one is needed: behind "*Break*" there is text on
    // the row, after the error report the cursor already stands in column 1.
    if (currentFrame().cursorCol != 1) lineEnd();
    printText(kHitAnyKey);
    presentScreen();
    kb.source->pause(kClosingPauseMs);
    discardQueuedKeys();
    takeKey();
    lineEnd();
    presentScreen();
}

void resetKeyboard() { kb = Keyboard{}; }

}  // namespace shuntcalc
