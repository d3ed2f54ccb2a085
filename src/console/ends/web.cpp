/*
 * Owns the browser session's display and key source, lends them to the console as raw pointers,
 * and reports results and the program's end to the host.
 */
#include "console/ends/web.h"

#include <memory>

#include "console/ends/web_display.h"
#include "console/ends/web_host.h"
#include "console/ends/web_key_source.h"
#include "console/keyboard/keyboard.h"
#include "console/screen/screen.h"

namespace shuntcalc {

namespace {

struct Session {
    std::unique_ptr<WebDisplay> display;
    std::unique_ptr<WebKeySource> keys;
};

Session session;

}  // namespace

void openWebEnd() {
    if (session.display) return;
    session.display = std::make_unique<WebDisplay>();
    session.keys = std::make_unique<WebKeySource>();
    attachDisplay(session.display.get());
    attachKeySource(session.keys.get());
}

void offerResults(std::string_view text) { host::results(text); }

void closeWebEnd(int status, Ending ending, const std::string& detail) {
    // With no session open, the host is still told of the exit.
    if (session.display) {
        session.display->finish(currentFrame());
        // Detach before emptying the session, or the console would keep pointers to destroyed
        // objects.
        attachDisplay(nullptr);
        attachKeySource(nullptr);
        session = Session{};
    }
    // Indexed by Ending's numeric value, so the order must match its enumerators: value 1 sends
    // "fault".
    static constexpr const char* kEndingNames[] = {"escape", "fault", "break", "error"};
    host::exit(status, kEndingNames[static_cast<int>(ending)], detail);
}

}  // namespace shuntcalc
