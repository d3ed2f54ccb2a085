#include "console/ends/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <iterator>

#include "console/ends/presenter.h"
#include "console/ends/terminal_display.h"

namespace shuntcalc {

// What the signal handlers use; all of it is prepared before they are installed.
HandBack gHandBack;

static_assert(std::atomic<TerminalDisplay*>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "signal handlers read these");

namespace {

constexpr int kInFd = 0;

// How long the way out after a signal may wait for the terminal to take the
// hand-back; a terminal that reads at all takes it at once.
constexpr int kSignalWriteMs = 200;

// SIGPIPE too: with the output piped into a program that quits early, the
// keyboard may still be a terminal in raw mode.
constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE};

// What a bug ends with. A terminal left in raw mode with the keyboard flags
// pushed is of no use to the shell, so these give it back too, then let the
// signal go on to what was there before: the default, or a sanitizer's report.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The dispositions the handlers replaced, for removeHandBackHandlers.
struct OldDispositions {
    struct sigaction fatal[std::size(kFatalSignals)] = {};
    struct sigaction crash[std::size(kCrashSignals)] = {};
    struct sigaction window = {};
    struct sigaction stop = {};
    struct sigaction resume = {};
    std::terminate_handler terminate = nullptr;
    bool windowInstalled = false;
    bool exitHookInstalled = false;
};

OldDispositions gOld;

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
    const bool handBack = !gHandBack.restored.exchange(true);
    if (TerminalDisplay* tty = gHandBack.screen.load()) {
        char buf[32 + kRestoreBytesSize];
        std::size_t n = 0;
        if (handBack) {
            if (gHandBack.kittyActive) n = appendRaw(buf, n, sizeof buf, kKittyPop);
            if (gHandBack.altEscActive) n = appendRaw(buf, n, sizeof buf, kAltEscOff);
            n += restoreBytes(buf + n, tty->lastTextRow(), true);
        }
        tty->endWriteSignalSafe(handBack ? buf : nullptr, n, kSignalWriteMs);
    }
    // TCSANOW: waiting for the output to drain first could take for ever.
    if (gHandBack.rawActive) ::tcsetattr(kInFd, TCSANOW, &gHandBack.savedModes);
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
        if (kCrashSignals[i] == sig) old = &gOld.crash[i];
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
    int fd = gHandBack.wakeWriteFd;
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
    if (gHandBack.rawActive) ::tcsetattr(kInFd, TCSANOW, &gHandBack.rawModes);
    if (TerminalDisplay* tty = gHandBack.screen.load()) {
        char buf[32];
        std::size_t n = 0;
        if (gHandBack.kittyActive) n = appendRaw(buf, n, sizeof buf, handedBack ? kKittyPush : kKittySet);
        if (gHandBack.altEscActive) n = appendRaw(buf, n, sizeof buf, kAltEscOn);
        tty->endWriteSignalSafe(buf, n, kSignalWriteMs);
        tty->resumeWriteSignalSafe();  // a write the stop came in goes on without blocking
    }
    gHandBack.restored.store(false);
    markWindowResized();
    wakeKeySource();
}

// A stop sent from outside (raw mode keeps Ctrl+Z from doing it): give the
// shell a usable terminal while stopped.
void onStop(int sig) {
    int savedErrno = errno;
    bool wasActive = !gHandBack.restored.load();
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
        if (sigismember(&pending, SIGCONT) == 1) gHandBack.handedBackForStop = 1;
        else takeTerminalAgain(true);
    }
    errno = savedErrno;
}

// Every continue, also after a SIGSTOP, which cannot be caught: while the
// program stood still the terminal stayed as it had it, but the shell may
// have changed its modes and drawn over the screen.
void onContinue(int) {
    int savedErrno = errno;
    if (gHandBack.handedBackForStop) {
        gHandBack.handedBackForStop = 0;
        takeTerminalAgain(true);
    } else if (!gHandBack.restored.load()) {
        takeTerminalAgain(false);
    }
    errno = savedErrno;
}

void restoreAtExit() { restoreTerminalSignalSafe(); }

void onTerminate() {
    restoreTerminalSignalSafe();
    if (gOld.terminate != nullptr) gOld.terminate();
    std::abort();
}

}  // namespace

sigset_t handBackSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int fatal : kFatalSignals) sigaddset(&set, fatal);
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);  // it takes the terminal again: no less careful with a write under way
    return set;
}

namespace {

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
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &action, &gOld.crash[i]);
}

}  // namespace

void installWindowHandler() {
    installHandler(SIGWINCH, &onWindowChange, SA_RESTART, &gOld.window);
    gOld.windowInstalled = true;
}

void installHandBackHandlers() {
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        installUnlessIgnored(kFatalSignals[i], &onFatalSignal, &gOld.fatal[i]);
    installUnlessIgnored(SIGTSTP, &onStop, &gOld.stop);
    // Ignoring SIGCONT cannot keep a stopped program from going on: the
    // handler is wanted whatever the disposition was.
    installHandler(SIGCONT, &onContinue, 0, &gOld.resume);
    installCrashHandlers();
    if (!gOld.exitHookInstalled) {
        std::atexit(&restoreAtExit);
        gOld.exitHookInstalled = true;
    }
    gOld.terminate = std::set_terminate(&onTerminate);
}

void removeHandBackHandlers() {
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) sigaction(kFatalSignals[i], &gOld.fatal[i], nullptr);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &gOld.crash[i], nullptr);
    sigaction(SIGTSTP, &gOld.stop, nullptr);
    sigaction(SIGCONT, &gOld.resume, nullptr);
    if (gOld.windowInstalled) sigaction(SIGWINCH, &gOld.window, nullptr);
    gOld.windowInstalled = false;
    std::set_terminate(gOld.terminate);
}

}  // namespace shuntcalc
