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

#include "base/utf8.h"
#include "console/keyboard/keys.h"

namespace shuntcalc {

// Where the bytes come from. A few byte strings mean different keys to
// different sources, and only the source tells which.
enum class KeyInput : unsigned char {
    Terminal,       // a terminal keyboard in the legacy encoding (the default)
    KittyTerminal,  // a terminal reporting keys by the kitty keyboard protocol
    Stream,         // a pipe or a file
};

class KeyDecoder {
public:
    // Decodes as far as the bytes allow and appends the complete keys.
    void feed(std::string_view bytes, std::vector<Key>& out);
    // An incomplete sequence (a lone Esc included) is waiting for more bytes.
    bool pending() const;
    // What is pending is Esc bytes alone (one Esc, or Esc Esc), no sequence
    // begun after them.
    bool pendingEscOnly() const;
    // No more bytes are coming for now (the Esc timeout ran out, or the input
    // ended): resolve what is pending (a lone Esc becomes the Esc key; a
    // partial sequence is dropped).
    void flush(std::vector<Key>& out);
    // From a terminal, Esc before a key means Alt with that key, and a line
    // feed is Enter (alacritty's keypad Enter, Ctrl+J). From a pipe or file,
    // Esc starts a sequence only before [ or O and is the Esc key before
    // anything else, and a line feed ends a line as Enter does, CR LF being
    // one Enter. Under the
    // kitty protocol Esc [ P is F1; elsewhere it is st's Delete.
    void setInput(KeyInput input) { input_ = input; }

private:
    enum class State : unsigned char;  // the decoder's states, defined with it
    // Takes one byte in the current state; false when the byte ended a
    // sequence it does not belong to and must be taken again from the new state.
    bool step(unsigned char byte, std::vector<Key>& out);

    State state_{};       // ground: between keys
    std::string buffer_;  // the bytes of the incomplete sequence
    KeyInput input_ = KeyInput::Terminal;
    bool afterStreamCr_ = false;  // from a pipe, the last byte was a CR between keys
};

}  // namespace shuntcalc
