// Attaching the console to the process's standard input and output, and
// giving the terminal back exactly once on every way out: closeTerminal, a
// fatal signal, a crash, exit(), or an exception that escapes main.
#include "console/ends/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "console/ends/bounded_write.h"
#include "console/ends/charset.h"
#include "console/keyboard/keyboard.h"
#include "base/program_end.h"
#include "console/ends/page_display.h"
#include "console/screen/screen.h"
#include "console/ends/stream_key_source.h"
#include "console/ends/terminal_caps.h"
#include "console/ends/tty_display.h"
#include "console/ends/tty_key_source.h"

namespace shuntcalc {

namespace {

constexpr int kInFd = 0;
constexpr int kOutFd = 1;

// How long the terminal gets to answer the keyboard-protocol question. Every
// terminal answers the device-attributes query that follows it at once; the
// limit only guards against one that answers nothing.
constexpr int kHandshakeMs = 200;

// How long the way out after a signal may wait for the terminal to take the
// hand-back; a terminal that reads at all takes it at once.
constexpr int kSignalWriteMs = 200;

// Keyboard flags pushed when the terminal speaks the kitty protocol:
// 1 disambiguate (Esc needs no timeout), 2 event types (releases can be told
// from presses), 4 alternate keys (the shifted key, and the base-layout key
// that makes Ctrl+C recognisable on a Cyrillic layout), 8 every key as an
// escape code (modifier keys pressed alone are reported), 16 the key's text.
constexpr const char* kKittyPush = "\x1b[>31u";
constexpr const char* kKittyPop = "\x1b[<u";
// The same flags set on the entry on top of the stack, without pushing.
constexpr const char* kKittySet = "\x1b[=31;1u";
// The kitty flags query, then device attributes, which every terminal answers.
constexpr const char* kKittyQuery = "\x1b[?u\x1b[c";
// xterm sends Alt as the 8th bit by default (Alt+0 types "°"); this asks it
// for Esc before the key instead (metaSendsEscape), and the hand-back sets
// its default again. Terminals without the mode ignore both, as they ignore
// any private mode they do not know.
constexpr const char* kAltEscOn = "\x1b[?1036h";
constexpr const char* kAltEscOff = "\x1b[?1036l";

// SIGPIPE too: with the output piped into a program that quits early, the
// keyboard may still be a terminal in raw mode.
constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE};

// What a bug ends with. A terminal left in raw mode with the keyboard flags
// pushed is of no use to the shell, so these give it back too, then let the
// signal go on to what was there before: the default, or a sanitizer's report.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct Session {
    bool open = false;
    std::unique_ptr<TtyDisplay> tty;
    std::unique_ptr<PageDisplay> page;
    std::unique_ptr<KeySource> keys;
    int wakePipe[2] = {-1, -1};
    struct sigaction oldFatal[std::size(kFatalSignals)] = {};
    struct sigaction oldCrash[std::size(kCrashSignals)] = {};
    struct sigaction oldWinch = {};
    struct sigaction oldStop = {};
    struct sigaction oldContinue = {};
    std::terminate_handler oldTerminate = nullptr;
    bool exitHookInstalled = false;
    std::string outputFailure;
};

Session session;

// What the signal handlers use; all of it is prepared before they are installed.
termios gSavedModes{};
termios gRawModes{};
volatile sig_atomic_t gRawActive = 0;     // fd 0 is in raw mode and must be given back
volatile sig_atomic_t gKittyActive = 0;   // keyboard flags were pushed
volatile sig_atomic_t gAltEscActive = 0;  // Esc-prefixed Alt was asked for
std::atomic<TtyDisplay*> gScreenTty{nullptr};  // fd 1 is a terminal we drew on
std::atomic<bool> gRestored{true};        // nothing left to give back
volatile sig_atomic_t gWakeWriteFd = -1;
// Set while stopped after a SIGTSTP gave the terminal back: the SIGCONT
// that ends the stop takes it again.
volatile sig_atomic_t gHandedBackForStop = 0;

static_assert(std::atomic<TtyDisplay*>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "signal handlers read these");

std::size_t appendRaw(char* buf, std::size_t at, std::size_t cap, const char* text) {
    while (*text != '\0' && at < cap) buf[at++] = *text++;
    return at;
}

// Async-signal-safe: no allocation, no locks, only write, fcntl, poll and
// tcsetattr. Ends a frame the signal cut short, then pops the keyboard
// flags, resets colours, cursor shape, auto-wrap and visibility, and leaves
// the cursor at the start of a fresh line below the last text on the screen:
// the shell's "Terminated" and prompt then overwrite nothing (the program's
// own cursor may stand on a prompt's row). All of it within kSignalWriteMs:
// a terminal that does not read is left as it is.
void restoreTerminalSignalSafe() {
    const bool handBack = !gRestored.exchange(true);
    if (TtyDisplay* tty = gScreenTty.load()) {
        char buf[96];
        std::size_t n = 0;
        if (handBack) {
            if (gKittyActive) n = appendRaw(buf, n, sizeof buf, kKittyPop);
            if (gAltEscActive) n = appendRaw(buf, n, sizeof buf, kAltEscOff);
            n = appendRaw(buf, n, sizeof buf, "\x1b[0m\x1b[0 q\x1b[?7h\x1b[?25h\x1b[");
            char digits[8];
            int len = 0;
            const int textRow = tty->lastTextRow();
            for (int row = textRow; row > 0 && len < 7; row /= 10) digits[len++] = static_cast<char>('0' + row % 10);
            while (len > 0 && n < sizeof buf) buf[n++] = digits[--len];
            // On the last row of the window the line feed scrolls.
            n = appendRaw(buf, n, sizeof buf, textRow > 0 ? "H\r\n" : "H");
        }
        tty->endWriteSignalSafe(handBack ? buf : nullptr, n, kSignalWriteMs);
    }
    // TCSANOW: waiting for the output to drain first could take for ever.
    if (gRawActive) ::tcsetattr(kInFd, TCSANOW, &gSavedModes);
}

void dieBySignal(int sig) {
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);  // not reached unless the signal is ignored from outside
}

void onFatalSignal(int sig) {
    int savedErrno = errno;
    restoreTerminalSignalSafe();
    dieBySignal(sig);
    errno = savedErrno;
}

bool isIgnored(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

void onCrashSignal(int sig, siginfo_t* info, void*) {
    const struct sigaction* old = nullptr;
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == sig) old = &session.oldCrash[i];
    // Sent by another process while it was ignored from the start: it is
    // ignored still. A fault of the program's own cannot be ignored (the
    // kernel ends the program all the same), so the terminal goes back for
    // that, and for abort().
    const bool sentFromOutside = info != nullptr && info->si_code <= 0 && info->si_pid != ::getpid();
    if (old != nullptr && isIgnored(*old) && sentFromOutside) return;
    restoreTerminalSignalSafe();
    if (old != nullptr) sigaction(sig, old, nullptr);
    // A fault of the program's own comes back at the same instruction once
    // the handler returns, now to the old disposition. A signal that was
    // sent (kill, raise, abort) must be sent again; it is blocked here, so it
    // arrives on return as well.
    if (info == nullptr || info->si_code <= 0) raise(sig);
}

void wakeKeySource() {
    int fd = gWakeWriteFd;
    if (fd >= 0) {
        char byte = 'w';
        [[maybe_unused]] ssize_t ignored = ::write(fd, &byte, 1);
    }
}

void onWindowChange(int) {
    int savedErrno = errno;
    markWindowResized();
    wakeKeySource();
    errno = savedErrno;
}

// Takes the terminal again after a stop (async-signal-safe): raw mode, the
// keyboard flags, Alt as Esc, and a full redraw at the next present, since
// the shell has had the terminal meanwhile. Flags the stop popped are
// pushed again; after a stop that nothing saw (SIGSTOP) they are set on the
// stack entry that is still the program's, which a push would leave behind
// at the end.
void takeTerminalAgain(bool handedBack) {
    if (gRawActive) ::tcsetattr(kInFd, TCSANOW, &gRawModes);
    if (TtyDisplay* tty = gScreenTty.load()) {
        char buf[32];
        std::size_t n = 0;
        if (gKittyActive) n = appendRaw(buf, n, sizeof buf, handedBack ? kKittyPush : kKittySet);
        if (gAltEscActive) n = appendRaw(buf, n, sizeof buf, kAltEscOn);
        tty->endWriteSignalSafe(buf, n, kSignalWriteMs);
        tty->resumeWriteSignalSafe();  // a write the stop came in goes on without blocking
    }
    gRestored.store(false);
    markWindowResized();
    wakeKeySource();
}

// A stop sent from outside (raw mode keeps Ctrl+Z from doing it): give the
// shell a usable terminal while stopped.
void onStop(int sig) {
    int savedErrno = errno;
    bool wasActive = !gRestored.load();
    restoreTerminalSignalSafe();
    struct sigaction mine{};
    sigaction(sig, nullptr, &mine);
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);  // stops here until SIGCONT
    sigprocmask(SIG_BLOCK, &set, nullptr);
    sigaction(sig, &mine, nullptr);
    if (wasActive) {
        // The SIGCONT that ended the stop is held until this handler
        // returns; its handler takes the terminal again. With none pending
        // there was no stop (an orphaned process group does not stop on
        // SIGTSTP): take it again now.
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGCONT) == 1) gHandedBackForStop = 1;
        else takeTerminalAgain(true);
    }
    errno = savedErrno;
}

// Every continue, also after a SIGSTOP, which cannot be caught: while the
// program stood still the terminal stayed as it had it, but the shell may
// have changed its modes and drawn over the screen.
void onContinue(int) {
    int savedErrno = errno;
    if (gHandedBackForStop) {
        gHandedBackForStop = 0;
        takeTerminalAgain(true);
    } else if (!gRestored.load()) {
        takeTerminalAgain(false);
    }
    errno = savedErrno;
}

void restoreAtExit() { restoreTerminalSignalSafe(); }

void onTerminate() {
    restoreTerminalSignalSafe();
    if (session.oldTerminate != nullptr) session.oldTerminate();
    std::abort();
}

// The signals whose handlers give the terminal back or take it again (a
// crash aside).
sigset_t handBackSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int fatal : kFatalSignals) sigaddset(&set, fatal);
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);  // it takes the terminal again: no less careful with a write under way
    return set;
}

void installHandler(int sig, void (*handler)(int), int flags, struct sigaction* old) {
    struct sigaction action{};
    action.sa_handler = handler;
    action.sa_flags = flags;
    action.sa_mask = handBackSignals();
    sigaction(sig, &action, old);
}

// A signal the program was started with ignored stays ignored, as the one
// who started it asked: nohup's SIGHUP, the SIGINT and SIGQUIT of a
// background job in a shell without job control, a SIGTSTP that is not to
// stop it. `old` keeps the disposition either way, for closeTerminal.
void installUnlessIgnored(int sig, void (*handler)(int), struct sigaction* old) {
    sigaction(sig, nullptr, old);
    if (!isIgnored(*old)) installHandler(sig, handler, 0, old);
}

void installCrashHandlers() {
    struct sigaction action{};
    action.sa_sigaction = &onCrashSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (int fatal : kFatalSignals) sigaddset(&action.sa_mask, fatal);
    sigaddset(&action.sa_mask, SIGTSTP);
    sigaddset(&action.sa_mask, SIGCONT);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &action, &session.oldCrash[i]);
}

void enterRawMode() {
    if (::tcgetattr(kInFd, &gSavedModes) != 0) return;
    gRawModes = gSavedModes;
    gRawModes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    gRawModes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    gRawModes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    gRawModes.c_cflag |= CS8;
    gRawModes.c_cc[VMIN] = 1;
    gRawModes.c_cc[VTIME] = 0;
    // Output processing stays as the user had it: the presenter places every
    // character itself and never relies on a line feed, and anything else
    // written to the terminal (a crash report) still reads right.
    // TCSANOW rather than TCSAFLUSH: keys typed before the start are type-ahead.
    if (::tcsetattr(kInFd, TCSANOW, &gRawModes) == 0) gRawActive = 1;
}

// Asks the terminal whether it speaks the kitty keyboard protocol: its
// flags reply (CSI ? flags u), if any, comes before the device-attributes
// reply (CSI ? ... c) that every terminal sends. The terminal's answer ends
// with that reply: whatever comes after it, even in the same read, was typed
// by the user (a flags reply among it is a key's bytes, not the terminal
// speaking). Anything else read meanwhile is kept in `typeAhead` too.
bool askForKittyProtocol(std::string& typeAhead) {
    session.tty->write(kKittyQuery);
    bool kitty = false;
    bool answered = false;
    std::string input;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHandshakeMs);
    while (!answered) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd p{kInFd, POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buf[256];
        ssize_t n = ::read(kInFd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        input.append(buf, static_cast<std::size_t>(n));

        // Take the replies out; leave the rest, and an unfinished reply, in place.
        std::size_t pos = 0;
        while ((pos = input.find("\x1b[?", pos)) != std::string::npos) {
            std::size_t end = pos + 3;
            while (end < input.size() && ((input[end] >= '0' && input[end] <= '9') || input[end] == ';')) ++end;
            if (end == input.size()) break;  // the rest of it is still on its way
            char final = input[end];
            if (final == 'u' || final == 'c') {
                kitty = kitty || final == 'u';
                answered = final == 'c';
                input.erase(pos, end + 1 - pos);
                if (answered) break;
            } else {
                pos = end;
            }
        }
    }
    typeAhead = std::move(input);
    return kitty;
}


// What the terminal on fd 1 can do, from its terminfo entry and the
// environment. A terminal that cannot place its cursor ends the program here,
// before anything is sent to it or changed in it: nothing to give back.
TerminalCaps learnTerminalCaps() {
    const char* term = std::getenv("TERM");
    const std::string_view name = term != nullptr ? term : "";
    const TerminfoEntry entry = readTerminfo(name);
    if (!canPositionCursor(name, entry)) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(kNeedsCursorMessage.size()), kNeedsCursorMessage.data());
        std::exit(1);
    }
    return chooseTerminalCaps(entry, std::getenv("COLORTERM"), std::getenv("SHUNTCALC_COLORS"));
}

}  // namespace

void openTerminal() {
    if (session.open) return;
    session.outputFailure.clear();
    const std::string charset = localeCharsetName();
    if (!isUsableCharset(charset)) {
        throw ProgramEnd{1, "shuntcalc: the locale's character set " + charset +
                                " cannot be used: shuntcalc needs one in which ASCII stays ASCII, with no shift "
                                "states, such as UTF-8, KOI8-R, CP866 or ISO-8859-5"};
    }
    const bool outTty = ::isatty(kOutFd) == 1;
    const bool inTty = ::isatty(kInFd) == 1;

    TerminalCaps caps;
    if (outTty) caps = learnTerminalCaps();

    if (outTty) {
        // Before the presenter measures the window: a resize from here on,
        // while the terminal is still being asked about its keyboard, sets
        // the flag that makes the first present measure again. (Ignoring
        // SIGWINCH is what its default does anyway: taking it even when it
        // was ignored at start changes nothing but the redraw.)
        installHandler(SIGWINCH, &onWindowChange, SA_RESTART, &session.oldWinch);
        session.tty = std::make_unique<TtyDisplay>(kOutFd, charset, caps);
        session.tty->holdWhileWriting(handBackSignals());
        gScreenTty.store(session.tty.get());
    } else {
        session.page = std::make_unique<PageDisplay>(kOutFd, charset);
    }
    gRestored.store(false);

    // Handlers go in before anything else is sent, so that from here on every
    // way out gives the terminal back.
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        installUnlessIgnored(kFatalSignals[i], &onFatalSignal, &session.oldFatal[i]);
    installUnlessIgnored(SIGTSTP, &onStop, &session.oldStop);
    // Ignoring SIGCONT cannot keep a stopped program from going on: the
    // handler is wanted whatever the disposition was.
    installHandler(SIGCONT, &onContinue, 0, &session.oldContinue);
    installCrashHandlers();
    if (!session.exitHookInstalled) {
        std::atexit(&restoreAtExit);
        session.exitHookInstalled = true;
    }
    session.oldTerminate = std::set_terminate(&onTerminate);
    // From here on closeTerminal undoes what has been done, should a write
    // to the terminal fail before the opening is through.
    session.open = true;
    if (inTty) enterRawMode();

    if (inTty) {
        std::string typeAhead;
        bool kitty = false;
        if (outTty) {
            // Through the presenter's writes, which wait for a terminal that
            // takes nothing for a while, and end what a signal cuts short
            // before the hand-back. Each flag is set first: a signal from
            // here on hands it back.
            kitty = askForKittyProtocol(typeAhead);
            if (kitty) {
                gKittyActive = 1;
                session.tty->write(kKittyPush);
            }
            gAltEscActive = 1;
            session.tty->write(kAltEscOn);
        }
        auto keys = std::make_unique<TtyKeySource>(kInFd, charset, kitty, std::move(typeAhead));
        if (outTty && ::pipe(session.wakePipe) == 0) {
            for (int fd : session.wakePipe) {
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            }
            TtyDisplay* tty = session.tty.get();
            keys->setWakeup(session.wakePipe[0], [tty] { tty->refresh(); });
            gWakeWriteFd = session.wakePipe[1];
        }
        session.keys = std::move(keys);
    } else {
        session.keys = std::make_unique<StreamKeySource>(kInFd, charset);
    }

    attachDisplay(session.tty ? static_cast<Display*>(session.tty.get()) : session.page.get());
    attachKeySource(session.keys.get());
}

void closeTerminal() {
    if (!session.open) return;

    // A stop now would take the terminal over again halfway through giving
    // it back. A fatal signal may still come while the terminal is slow to
    // take the last frame or the closing bytes: its handler ends what is
    // being written and gives the terminal back itself.
    sigset_t block, previous;
    sigemptyset(&block);
    sigaddset(&block, SIGTSTP);
    sigaddset(&block, SIGCONT);
    sigaddset(&block, SIGWINCH);
    sigprocmask(SIG_BLOCK, &block, &previous);

    const Frame& frame = currentFrame();
    try {
        if (session.tty) session.tty->present(frame);
        if (session.page) session.page->finish(frame);
        if (session.tty && !gRestored.load()) {
            // Cleared first: a handler that finishes these bytes must not pop the flags twice.
            const std::string closing = (gKittyActive ? std::string(kKittyPop) : std::string()) +
                                        (gAltEscActive ? std::string(kAltEscOff) : std::string()) +
                                        session.tty->restoreBytes();
            gKittyActive = 0;
            gAltEscActive = 0;
            session.tty->write(closing);
        }
    } catch (const ProgramEnd&) {
        // The output failed; its display keeps the reason, taken below.
    }
    session.outputFailure = session.tty ? session.tty->failure() : session.page->failure();
    gRestored.store(true);
    if (gRawActive) ::tcsetattr(kInFd, TCSADRAIN, &gSavedModes);
    gKittyActive = 0;
    gAltEscActive = 0;
    gRawActive = 0;

    // The old dispositions go back with no handler of ours running: a signal
    // that comes meanwhile is delivered at the end, to the old disposition.
    for (int sig : kFatalSignals) sigaddset(&block, sig);
    sigprocmask(SIG_BLOCK, &block, nullptr);
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) sigaction(kFatalSignals[i], &session.oldFatal[i], nullptr);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &session.oldCrash[i], nullptr);
    sigaction(SIGTSTP, &session.oldStop, nullptr);
    sigaction(SIGCONT, &session.oldContinue, nullptr);
    if (session.tty) sigaction(SIGWINCH, &session.oldWinch, nullptr);
    std::set_terminate(session.oldTerminate);

    gWakeWriteFd = -1;
    gScreenTty.store(nullptr);
    attachDisplay(nullptr);
    attachKeySource(nullptr);
    for (int& fd : session.wakePipe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    session.keys.reset();
    session.tty.reset();
    session.page.reset();
    session.open = false;

    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

const std::string& outputFailure() { return session.outputFailure; }

}  // namespace shuntcalc
