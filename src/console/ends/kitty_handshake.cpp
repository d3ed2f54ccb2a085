/*
 * Cuts complete replies out of the caller's buffer; an unfinished one stays there for the next
 * call.
 */
#include "console/ends/kitty_handshake.h"

namespace shuntcalc {

HandshakeReplies takeHandshakeReplies(std::string& input) {
    // Fresh per call: a caller reading in pieces must accumulate kitty itself.
    HandshakeReplies replies;
    std::size_t pos = 0;
    while ((pos = input.find("\x1b[?", pos)) != std::string::npos) {
        std::size_t end = pos + 3;
        while (end < input.size() && ((input[end] >= '0' && input[end] <= '9') || input[end] == ';')) ++end;
        if (end == input.size()) break;  // the rest of it is still on its way
        const char final = input[end];
        if (final == 'u' || final == 'c') {
            replies.kitty = replies.kitty || final == 'u';
            replies.answered = final == 'c';
            // After this, pos already indexes the byte behind the reply.
            input.erase(pos, end + 1 - pos);
            if (replies.answered) break;
        } else {
            pos = end;
        }
    }
    return replies;
}

}  // namespace shuntcalc
