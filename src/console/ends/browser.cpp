#include "console/ends/browser.h"

#include <memory>

#include "console/ends/browser_display.h"
#include "console/ends/browser_host.h"
#include "console/ends/browser_key_source.h"
#include "console/keyboard/keyboard.h"
#include "console/screen/screen.h"

namespace shuntcalc {

namespace {

struct Session {
    std::unique_ptr<BrowserDisplay> display;
    std::unique_ptr<BrowserKeySource> keys;
};

Session session;

}  // namespace

void openBrowser() {
    if (session.display) return;
    session.display = std::make_unique<BrowserDisplay>();
    session.keys = std::make_unique<BrowserKeySource>();
    attachDisplay(session.display.get());
    attachKeySource(session.keys.get());
}

void closeBrowser(int status, Ending ending, const std::string& detail) {
    if (session.display) {
        session.display->finish(currentFrame());
        attachDisplay(nullptr);
        attachKeySource(nullptr);
        session = Session{};
    }
    static constexpr const char* kEndingNames[] = {"escape", "fault", "break", "error"};
    host::exit(status, kEndingNames[static_cast<int>(ending)], detail);
}

}  // namespace shuntcalc
