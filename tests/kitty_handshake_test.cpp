// The terminal's answer to the keyboard-protocol question, taken out of what
// was read, and the user's keys left as they came.
#include "console/ends/kitty_handshake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shuntcalc {
namespace {

TEST(KittyHandshake, RepliesAreTakenOutAndTheUsersBytesStay) {
    struct Case {
        const char* name;
        std::string input;
        bool kitty;
        bool answered;
        std::string left;
    };
    const Case cases[] = {
        {"nothing yet", "", false, false, ""},
        {"a kitty terminal", "\x1b[?0u\x1b[?62;22c", true, true, ""},
        {"flags with several digits", "\x1b[?31u\x1b[?1;2c", true, true, ""},
        {"no kitty protocol", "\x1b[?62;22c", false, true, ""},
        {"device attributes without parameters", "\x1b[?c", false, true, ""},
        {"keys typed before the answer", "12\x1b[?0u3\x1b[?6c", true, true, "123"},
        {"keys after the answer in the same read", "\x1b[?6c45", false, true, "45"},
        // After the device attributes everything is the user's, even what
        // looks like a flags reply.
        {"a flags reply after the answer is a key", "\x1b[?6c\x1b[?1u", false, true, "\x1b[?1u"},
        {"a second answer is a key too", "\x1b[?6c\x1b[?6c", false, true, "\x1b[?6c"},
        {"only the flags so far", "\x1b[?1u", true, false, ""},
        {"an answer still on its way", "\x1b[?62;2", false, false, "\x1b[?62;2"},
        {"an answer cut after the introducer", "x\x1b[?", false, false, "x\x1b[?"},
        {"another private reply is no answer", "\x1b[?1;2$y\x1b[?6c", false, true, "\x1b[?1;2$y"},
        {"a key's CSI without ? is left", "\x1b[A\x1b[?6c", false, true, "\x1b[A"},
    };
    for (const Case& c : cases) {
        std::string input = c.input;
        const HandshakeReplies replies = takeHandshakeReplies(input);
        EXPECT_EQ(replies.kitty, c.kitty) << c.name;
        EXPECT_EQ(replies.answered, c.answered) << c.name;
        EXPECT_EQ(input, c.left) << c.name;
    }
}

// Read in pieces, the answer comes together across calls, as the handshake
// loop appends each read and asks again.
TEST(KittyHandshake, AnAnswerSplitAcrossReadsIsTakenWhenItIsWhole) {
    const std::vector<std::string> reads = {"7\x1b[", "?1", "u\x1b[?6", "2c8"};
    std::string input;
    bool kitty = false;
    bool answered = false;
    std::vector<bool> answeredAfter;
    for (const std::string& read : reads) {
        input += read;
        const HandshakeReplies replies = takeHandshakeReplies(input);
        kitty = kitty || replies.kitty;
        answered = replies.answered;
        answeredAfter.push_back(answered);
    }
    EXPECT_TRUE(kitty);
    EXPECT_EQ(answeredAfter, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(input, "78");
}

}  // namespace
}  // namespace shuntcalc
