#if SHUNTCALC_HAVE_VTERM

#include "support/vterm_input.h"

#include <string>

namespace shuntcalc::testing {

namespace {

// ECMA-48's editing functions that leave blank cells behind: erase in
// display and line, erase characters, insert characters and lines, delete
// characters and lines.
bool erases(char final) {
    return final == 'J' || final == 'K' || final == 'X' || final == '@' || final == 'P' || final == 'L' ||
           final == 'M';
}

}  // namespace

std::string backgroundParameters(VTerm* vt) {
    VTermValue value{};
    vterm_state_get_penattr(vterm_obtain_state(vt), VTERM_ATTR_BACKGROUND, &value);
    const VTermColor& colour = value.color;
    if (VTERM_COLOR_IS_DEFAULT_BG(&colour)) return "49";
    if (VTERM_COLOR_IS_RGB(&colour))
        return "48;2;" + std::to_string(colour.rgb.red) + ";" + std::to_string(colour.rgb.green) + ";" +
               std::to_string(colour.rgb.blue);
    return "48;5;" + std::to_string(colour.indexed.idx);
}

void VtermInput::write(std::string_view bytes) {
    if (erasesInColour_) {
        feed(bytes);
        return;
    }
    pending_.append(bytes);
    std::string_view rest = pending_;
    std::size_t done = 0;  // bytes of pending_ fed or judged
    while (done < rest.size()) {
        const std::size_t esc = rest.find("\x1b[", done);
        if (esc == std::string_view::npos) {
            // A lone Esc at the very end may be the start of a CSI.
            const std::size_t upTo = rest.back() == '\x1b' ? rest.size() - 1 : rest.size();
            feed(rest.substr(done, upTo - done));
            done = upTo;
            break;
        }
        feed(rest.substr(done, esc - done));
        std::size_t end = esc + 2;
        bool intermediates = false;
        while (end < rest.size() && static_cast<unsigned char>(rest[end]) >= 0x20 &&
               static_cast<unsigned char>(rest[end]) <= 0x3F) {
            intermediates = intermediates || static_cast<unsigned char>(rest[end]) <= 0x2F;
            ++end;
        }
        if (end == rest.size()) {
            done = esc;  // the sequence goes on in the next write
            break;
        }
        const std::string_view sequence = rest.substr(esc, end + 1 - esc);
        if (!intermediates && erases(rest[end])) feedErase(sequence);
        else feed(sequence);
        done = end + 1;
    }
    pending_.erase(0, done);
}

void VtermInput::feed(std::string_view bytes) {
    if (!bytes.empty()) vterm_input_write(vt_, bytes.data(), bytes.size());
}

void VtermInput::feedErase(std::string_view sequence) {
    const std::string background = "\x1b[" + backgroundParameters(vt_) + "m";
    feed("\x1b[49m");
    feed(sequence);
    feed(background);
}

}  // namespace shuntcalc::testing

#endif  // SHUNTCALC_HAVE_VTERM
