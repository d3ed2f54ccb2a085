#pragma once
// Turns the UTF-8 bytes a terminal sends into PC key presses: characters,
// CSI/SS3 sequences of xterm and its descendants, rxvt and Linux-console
// variants, Alt as an Esc prefix, and kitty keyboard-protocol reports.
// Terminal replies (kitty flags, device attributes) and unknown or malformed
// sequences are dropped whole; key releases are ignored.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard/keys.h"

namespace shuntcalc {

class KeyDecoder {
public:
    // Decodes as far as the bytes allow and appends the complete keys.
    void feed(std::string_view bytes, std::vector<Key>& out);
    // An incomplete sequence (a lone Esc included) is waiting for more bytes.
    bool pending() const;
    // No more bytes are coming for now (the Esc timeout ran out, or the input
    // ended): resolve what is pending (a lone Esc becomes the Esc key; a
    // partial sequence is dropped).
    void flush(std::vector<Key>& out);
    // Whether Esc before a key means Alt with that key, as terminals send it
    // (the default). Keys from a pipe or file turn it off: there Esc starts a
    // sequence only before [ or O, and is the Esc key before anything else.
    void setAltPrefix(bool on) { altPrefix_ = on; }

private:
    enum class State : unsigned char;  // the decoder's states, defined with it
    // Takes one byte in the current state; false when the byte ended a
    // sequence it does not belong to and must be taken again from the new state.
    bool step(unsigned char byte, std::vector<Key>& out);

    State state_{};       // ground: between keys
    std::string buffer_;  // the bytes of the incomplete sequence
    bool altPrefix_ = true;
};

}  // namespace shuntcalc
