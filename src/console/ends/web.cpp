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

void closeBrowser(int status) {
    if (session.display) {
        session.display->present(currentFrame());
        attachDisplay(nullptr);
        attachKeySource(nullptr);
        session = Session{};
    }
    host::exit(status);
}

}  // namespace shuntcalc
