#pragma once
// The terminal's answer to the keyboard-protocol question: a kitty flags
// reply (CSI ? flags u), if the terminal speaks the protocol, then the
// device-attributes reply (CSI ? ... c) that every terminal sends.

#include <string>

namespace shuntcalc {

// The kitty flags query, then device attributes.
inline constexpr const char* kKittyQuery = "\x1b[?u\x1b[c";

struct HandshakeReplies {
    bool kitty = false;     // a flags reply came
    bool answered = false;  // the device-attributes reply came: the answer is complete
};

// Takes the replies out of `input`, the bytes read so far, and leaves the
// rest (keys typed meanwhile, and a reply still on its way) in place. The
// answer ends with the device-attributes reply: whatever comes after it,
// even in the same read, was typed by the user and stays as it is (a flags
// reply among it is a key's bytes, not the terminal speaking). A caller
// that reads in pieces calls it again with more appended.
HandshakeReplies takeHandshakeReplies(std::string& input);

}  // namespace shuntcalc
