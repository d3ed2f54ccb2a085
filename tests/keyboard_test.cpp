// The key queue and the raw readers: what readKeys, pollKey and waitKey
// return or drop, type-ahead, the Esc timeout, no busy waiting, pipes, and
// the end of the input.

#include "console/keyboard/keyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/keyboard/key_queue.h"
#include "base/program_end.h"
#include "console/prompt/prompt.h"
#include "console/screen/cp866.h"
#include "console/screen/screen.h"
#include "support/fake_terminal.h"
#include "support/key_printer.h"
#include "support/typist_key_source.h"

namespace shuntcalc {
namespace {

using testing::RecordingDisplay;
using testing::ScriptedKeySource;
using testing::TypistKeySource;

const std::string kUp = "\x1b[A";
const std::string kF1 = "\x1bOP";
const std::string kLeftShiftPress = "\x1b[57441u";  // kitty: Left Shift pressed alone

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("SHUNTCALC_ESC_DELAY");
        resetConsole();
        resetKeyboard();
        attachDisplay(&display);
    }
    void TearDown() override {
        resetKeyboard();
        resetConsole();
        unsetenv("SHUNTCALC_ESC_DELAY");
    }

    RecordingDisplay display;
};

TEST_F(KeyboardTest, PollKeyGivesCharactersAsOneByteAndOtherKeysAsZeroAndScanCode) {
    struct PollCase {
        std::string typed;
        std::string result;
    };
    const std::vector<PollCase> cases = {
        {kUp, bytes({0, 72})},
        {kF1, bytes({0, 59})},
        {"\x1b", bytes({27})},   // Esc alone, told from a sequence by the timeout
        {"c", "c"},
        {"\x03", bytes({3})},    // Ctrl+C is an ordinary key here
        {"", ""},
    };
    for (const PollCase& c : cases) {
        resetKeyboard();
        TypistKeySource typist;
        if (!c.typed.empty()) typist.typeAhead(c.typed);
        attachKeySource(&typist);
        EXPECT_EQ(pollKey(), c.result) << "typed " << ::testing::PrintToString(c.typed);
    }
}

TEST_F(KeyboardTest, ReadKeysGivesZeroForKeysWithoutCharacterAndWaitsForEach) {
    TypistKeySource typist;
    typist.typeAhead(kUp);
    typist.typeLater("c");
    attachKeySource(&typist);
    EXPECT_EQ(readKeys(2), bytes({0, 'c'}));
    EXPECT_TRUE(typist.exhausted());

    resetKeyboard();
    TypistKeySource more;
    more.typeAhead("\x03" + kF1 + "\x1b" "x");
    attachKeySource(&more);
    // Ctrl+C is byte 3; Esc followed by x within one read is Alt+X, a key
    // without a character.
    EXPECT_EQ(readKeys(3), bytes({3, 0, 0}));
}

TEST_F(KeyboardTest, BreakAndKeysWithoutMeaningAreSkippedOrDropped) {
    // The keypad centre (no meaning), Ctrl+Break, a character code page 866
    // cannot hold, then x.
    const std::string typed = "\x1b[E" "\x1b[57362;5u" "\xe2\x82\xac" "x";
    TypistKeySource forRead;
    forRead.typeAhead(typed);
    attachKeySource(&forRead);
    EXPECT_EQ(readKeys(2), bytes({0, 'x'})) << "Ctrl+Break gives 0, the others are skipped";

    resetKeyboard();
    TypistKeySource forPoll;
    forPoll.typeAhead(typed);
    attachKeySource(&forPoll);
    // Each dropped key still takes one call, which answers with nothing.
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(pollKey(), "x");
}

TEST_F(KeyboardTest, TypeAheadIsKeptInOrderAcrossReaders) {
    TypistKeySource typist;
    typist.typeAhead("ab");
    typist.typeAhead(kUp + "c");
    attachKeySource(&typist);
    EXPECT_EQ(readKeys(1), "a");
    EXPECT_EQ(pollKey(), "b");
    EXPECT_EQ(pollKey(), bytes({0, 72}));
    EXPECT_EQ(readKeys(1), "c");
    EXPECT_EQ(pollKey(), "");
}

TEST_F(KeyboardTest, EscTimeoutSeparatesALoneEscFromASplitSequence) {
    // The sequence arrives in two pieces within the timeout: one key, Up.
    TypistKeySource split;
    split.typeAhead("\x1b");
    split.typeAhead("[A");
    attachKeySource(&split);
    EXPECT_EQ(readKeys(1), bytes({0}));
    EXPECT_EQ(split.timeouts, (std::vector<int>{-1, 50}));

    // Nothing follows the Esc within the timeout: the Esc key, then the
    // letter typed later is a key of its own.
    resetKeyboard();
    setenv("SHUNTCALC_ESC_DELAY", "7", 1);
    TypistKeySource lone;
    lone.typeAhead("\x1b");
    lone.typeLater("[");
    attachKeySource(&lone);
    EXPECT_EQ(readKeys(2), "\x1b[");
    EXPECT_EQ(lone.timeouts, (std::vector<int>{-1, 7, -1}));
}

// The Esc timeout in force, as the keyboard uses it: how long it waits for
// more after a lone Esc before it takes the Esc as a key of its own.
int waitAfterALoneEsc() {
    TypistKeySource typist;
    typist.typeAhead("\x1b");
    typist.typeLater("[");
    attachKeySource(&typist);
    EXPECT_EQ(readKeys(2), "\x1b[");
    attachKeySource(nullptr);
    return typist.timeouts.size() > 1 ? typist.timeouts[1] : -2;
}

TEST_F(KeyboardTest, EscDelayFromTheEnvironmentFallsBackOnNonsense) {
    for (const char* value : {"abc", "-5", "12x", ""}) {
        setenv("SHUNTCALC_ESC_DELAY", value, 1);
        EXPECT_EQ(waitAfterALoneEsc(), 50) << value;
    }
    // Blanks around a number are no nonsense, on either side alike.
    for (const char* value : {" 100", "100 ", "\t100\n", " 100 "}) {
        setenv("SHUNTCALC_ESC_DELAY", value, 1);
        EXPECT_EQ(waitAfterALoneEsc(), 100) << "'" << value << "'";
    }
    setenv("SHUNTCALC_ESC_DELAY", "0", 1);
    EXPECT_EQ(waitAfterALoneEsc(), 0);
    TypistKeySource zero;
    zero.typeAhead("\x1b");
    attachKeySource(&zero);
    EXPECT_EQ(pollKey(), "\x1b");
}

TEST_F(KeyboardTest, FullKeyReportsNeedNoEscTimeout) {
    TypistKeySource kitty;
    kitty.allKeys = true;
    kitty.typeAhead("\x1b[27u");  // Esc as the kitty protocol reports it
    kitty.typeAhead("\x1b[");
    kitty.typeAhead("A");
    attachKeySource(&kitty);
    EXPECT_EQ(readKeys(2), bytes({27, 0}));
    for (int timeout : kitty.timeouts) EXPECT_EQ(timeout, -1);
}

TEST_F(KeyboardTest, UnderKittyALegacyEscTypedBeforeTheSwitchStillTimesOut) {
    // Esc pressed while the terminal was still being asked about the kitty
    // protocol comes as the legacy byte; the next key, typed later, as a
    // kitty report. The Esc is the Esc key, the report its own key.
    TypistKeySource kitty;
    kitty.allKeys = true;
    kitty.typeAhead("\x1b");
    kitty.typeLater("\x1b[97u");  // a
    attachKeySource(&kitty);
    EXPECT_EQ(readKeys(2), "\x1b" "a");
    EXPECT_EQ(kitty.timeouts, (std::vector<int>{-1, 50, -1}));

    // The same through the edit dialog's polling.
    resetKeyboard();
    TypistKeySource polled;
    polled.allKeys = true;
    polled.typeAhead("\x1b");
    polled.typeLater("\x1b[97u");
    attachKeySource(&polled);
    EXPECT_EQ(pollKey(), "\x1b");
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(pollKey(), "a");
}

TEST_F(KeyboardTest, PollKeyNeverSpinsWhenNothingArrives) {
    TypistKeySource typist;
    typist.typeLater("x");
    attachKeySource(&typist);
    // The first empty poll returns at once, having looked without waiting.
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(typist.timeouts, (std::vector<int>{0}));
    // The second one in a row, with no key in between, sleeps in the read
    // until a key comes, and returns it.
    EXPECT_EQ(pollKey(), "x");
    EXPECT_EQ(typist.timeouts, (std::vector<int>{0, 0, -1}));
    // A key arrived since: the next empty poll returns at once again.
    typist.timeouts.clear();
    typist.typeLater("y");
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(typist.timeouts, (std::vector<int>{0}));
}

TEST_F(KeyboardTest, PollKeyLoopOfTheEditDialogGetsTheNextPressedKeys) {
    // Discard waiting keys, wait for a key, discard again, wait again: keys
    // typed ahead are dropped, the two pressed later are the code.
    TypistKeySource typist;
    typist.typeAhead("zz");
    typist.typeLater("i");
    typist.typeLater("h");
    attachKeySource(&typist);
    auto discardWaiting = [] { while (!pollKey().empty()) {} };
    auto nextKey = [] {
        std::string k;
        do k = pollKey(); while (k.empty());
        return k;
    };
    discardWaiting();
    EXPECT_EQ(nextKey(), "i");
    discardWaiting();
    EXPECT_EQ(nextKey(), "h");
    int unlimited = 0;
    for (int t : typist.timeouts) unlimited += t < 0;
    EXPECT_EQ(unlimited, 2) << "one sleeping read per awaited key";
}

TEST_F(KeyboardTest, WaitKeyEndsAtTheNextPressAndLeavesItQueued) {
    TypistKeySource typist;
    typist.typeAhead("a");
    typist.typeLater("b");
    attachKeySource(&typist);
    waitKey();
    EXPECT_TRUE(typist.exhausted()) << "the waiting key a did not end the wait";
    EXPECT_EQ(readKeys(2), "ab");
}

TEST_F(KeyboardTest, WaitKeyEndsOnAModifierAloneWhichIsNeverQueued) {
    TypistKeySource kitty;
    kitty.allKeys = true;
    kitty.typeLater(kLeftShiftPress);
    kitty.typeLater("q");
    attachKeySource(&kitty);
    waitKey();
    EXPECT_FALSE(kitty.exhausted()) << "the Shift press alone ended the wait";
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(readKeys(1), "q");
}

TEST_F(KeyboardTest, DiscardDropsWaitingKeysButNotLaterOnes) {
    TypistKeySource typist;
    typist.typeAhead("abc");
    typist.typeAhead(kUp);
    typist.typeLater("d");
    attachKeySource(&typist);
    EXPECT_EQ(pollKey(), "a");
    discardQueuedKeys();
    EXPECT_EQ(readKeys(1), "d");
    for (int t : std::vector<int>(typist.timeouts.begin(), typist.timeouts.end() - 1)) EXPECT_EQ(t, 0);
}

TEST_F(KeyboardTest, PipedInputCountsAsPressedOnlyWhenTheProgramWaits) {
    ScriptedKeySource pipe;
    pipe.push("ih");
    pipe.push("5\r");
    attachKeySource(&pipe);
    // Discarding takes nothing from the stream, so the script survives the
    // edit dialog's discard-wait-discard-wait.
    EXPECT_EQ(pollKey(), "");
    EXPECT_TRUE(pipe.timeouts.empty()) << "an empty poll reads nothing from a pipe";
    EXPECT_EQ(pollKey(), "i");
    discardQueuedKeys();
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(pollKey(), "h");
    // waitKey takes the next byte as its press; it stays queued.
    waitKey();
    EXPECT_EQ(readKeys(2), "5\r");
}

TEST_F(KeyboardTest, PipeHasNoTimingEscBeforeALetterIsTheEscKey) {
    // Esc before anything but [ or O is the Esc key, never Alt, whether the
    // letter comes in the same read or a later one.
    ScriptedKeySource pipe;
    pipe.push("\x1b");
    pipe.push("z");
    pipe.push(kUp + "\x1b" "x" "\x1b\x1b" "\x1bOP");
    attachKeySource(&pipe);
    EXPECT_EQ(readKeys(7), bytes({27, 'z', 0, 27, 'x', 27, 27}));
    EXPECT_EQ(pollKey(), "");
    EXPECT_EQ(pollKey(), bytes({0, 59}));  // F1 in its SS3 form
    for (int t : pipe.timeouts) EXPECT_EQ(t, -1) << "no timeouts on a pipe";
}

// Every key the pipe delivers until its end.
std::vector<Key> keysOfPipe(const std::vector<std::string>& reads) {
    resetKeyboard();
    ScriptedKeySource pipe;
    for (const std::string& chunk : reads) pipe.push(chunk);
    attachKeySource(&pipe);
    std::vector<Key> keys;
    try {
        for (;;) keys.push_back(takeKey());
    } catch (const ProgramEnd&) {
    }
    return keys;
}

TEST_F(KeyboardTest, ASequenceCutBetweenTwoPipeReadsIsStillOneKey) {
    // A file is read in blocks, a pipe in whatever its writer wrote: where a
    // read ends says nothing about where a key ends. Cut anywhere, the keys
    // are those of the whole stream; an Esc at the very end is the Esc key.
    const std::vector<std::string> streams = {
        "1\x1b[D2",           // Left
        "\x1bOP\x1b[1;5D",    // F1, Ctrl+Left
        "\x1b[3~\x1b[15;2~",  // Delete, Shift+F5
        "\x1b[[A\x1bOa",      // the Linux console's F1, rxvt's Ctrl+Up
        "\x1bx\x1b\x1b[A",    // Esc and x; Esc and Up
        "a\x1b",              // Esc as the last byte
    };
    for (const std::string& stream : streams) {
        const std::vector<Key> whole = keysOfPipe({stream});
        ASSERT_FALSE(whole.empty());
        for (std::size_t cut = 1; cut < stream.size(); ++cut) {
            EXPECT_EQ(keysOfPipe({stream.substr(0, cut), stream.substr(cut)}), whole)
                << ::testing::PrintToString(stream) << " cut after " << cut << " bytes";
        }
    }
}

TEST_F(KeyboardTest, KeysFromAFileReadInBlocksAreTheKeysTyped) {
    // A regular file comes in reads of 4096 bytes. With 4093 Ctrl+U first,
    // the Left key of "12 Left 3" is cut after its Esc.
    const std::string typed = std::string(4093, '\x15') + "12\x1b[D3\r";
    ScriptedKeySource file;
    file.push(typed.substr(0, 4096));
    file.push(typed.substr(4096));
    attachKeySource(&file);
    EXPECT_EQ(promptNumber(cp866(" Сопpотивление шунта, Ом = ")), 13.0f);
    EXPECT_EQ(testing::rowText(currentFrame(), 1), " Сопpотивление шунта, Ом = 13");
}

// The source attached decides how the decoder reads: Esc [ P is F1 only
// under the kitty protocol (st's Delete otherwise), and a line feed is Enter
// from a terminal and from a pipe, where CR LF is one Enter, also when a
// read ends between the two.
TEST_F(KeyboardTest, TheAttachedSourceChoosesHowBytesAreRead) {
    const std::string typed = "\x1b[P\n";
    TypistKeySource legacy;
    legacy.typeAhead(typed);
    attachKeySource(&legacy);
    EXPECT_EQ(pollKey(), bytes({0, 83}));
    EXPECT_EQ(pollKey(), "\r");

    TypistKeySource kitty;
    kitty.allKeys = true;
    kitty.typeAhead(typed);
    attachKeySource(&kitty);
    EXPECT_EQ(pollKey(), bytes({0, 59}));
    EXPECT_EQ(pollKey(), "\r");

    ScriptedKeySource pipe;
    pipe.push(typed);
    pipe.push("1\r");
    pipe.push("\n2\n");
    attachKeySource(&pipe);
    EXPECT_EQ(readKeys(2), bytes({0, '\r'}));
    EXPECT_EQ(readKeys(4), "1\r2\r");
}

TEST_F(KeyboardTest, EndOfInputEndsTheProgramWhenAKeyIsNeeded) {
    auto expectEnd = [](auto&& reader, const char* name) {
        try {
            reader();
            ADD_FAILURE() << name << " returned";
        } catch (const ProgramEnd& end) {
            EXPECT_NE(end.status, 0) << name;
            EXPECT_EQ(end.message, "shuntcalc: keyboard input ended") << name;
        }
    };
    {
        ScriptedKeySource pipe;
        pipe.push("a");
        attachKeySource(&pipe);
        EXPECT_EQ(readKeys(1), "a");
        expectEnd([] { readKeys(1); }, "readKeys");
    }
    {
        ScriptedKeySource pipe;
        attachKeySource(&pipe);
        EXPECT_EQ(pollKey(), "");
        expectEnd([] { pollKey(); }, "second empty pollKey");
    }
    {
        ScriptedKeySource pipe;
        attachKeySource(&pipe);
        expectEnd([] { waitKey(); }, "waitKey");
    }
    {
        // An Esc at the very end of a pipe is still a key.
        ScriptedKeySource pipe;
        pipe.push("\x1b");
        attachKeySource(&pipe);
        EXPECT_EQ(readKeys(1), "\x1b");
    }
    {
        resetKeyboard();
        expectEnd([] { readKeys(1); }, "readKeys without a source");
    }
}

TEST_F(KeyboardTest, ScreenIsPresentedBeforeEveryWait) {
    TypistKeySource typist;
    typist.typeLater("a");
    typist.typeLater("b");
    std::vector<std::size_t> presentedAtRead;
    typist.onRead = [&](int timeout) {
        if (timeout != 0) presentedAtRead.push_back(display.presented.size());
    };
    attachKeySource(&typist);
    printText("hello");
    EXPECT_EQ(readKeys(1), "a");
    ASSERT_EQ(presentedAtRead.size(), 1u);
    EXPECT_EQ(presentedAtRead[0], 1u);
    EXPECT_EQ(testing::rowText(display.presented.back(), 1), "hello");
    waitKey();
    EXPECT_EQ(presentedAtRead.back(), display.presented.size());
    EXPECT_FALSE(display.presented.back().cursorVisible) << "raw readers keep the cursor hidden";
}

TEST_F(KeyboardTest, ClosingSequenceRunsOnlyForATerminal) {
    TypistKeySource typist;
    typist.typeAhead("x");
    typist.typeLater("k");
    attachKeySource(&typist);
    printText("*Break*");
    runClosingSequence();
    EXPECT_EQ(testing::rowText(currentFrame(), 1), "*Break*");
    EXPECT_EQ(testing::rowText(currentFrame(), 2), "Hit any key to return to system");
    EXPECT_EQ(currentFrame().cursorRow, 3);
    EXPECT_EQ(currentFrame().cursorCol, 1);
    EXPECT_TRUE(typist.exhausted()) << "the waiting x was discarded; k answered";
    EXPECT_EQ(pollKey(), "");

    // Output to a file, or input from a pipe: nothing at all happens.
    for (bool terminalOut : {false, true}) {
        resetConsole();
        resetKeyboard();
        RecordingDisplay out;
        out.terminal = terminalOut;
        attachDisplay(&out);
        TypistKeySource live;
        ScriptedKeySource pipe;
        pipe.push("k");
        if (terminalOut)
            attachKeySource(&pipe);
        else
            attachKeySource(&live);
        runClosingSequence();
        EXPECT_EQ(testing::rowText(currentFrame(), 1), "");
        EXPECT_EQ(currentFrame().cursorRow, 1);
        EXPECT_TRUE(live.timeouts.empty());
        EXPECT_TRUE(pipe.timeouts.empty());
    }
}

}  // namespace
}  // namespace shuntcalc
