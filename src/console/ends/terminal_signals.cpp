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
constexpr int kOutFd = 1;

// What handedBackForStop holds while the terminal is the shell's.
constexpr sig_atomic_t kHandedBack = 1;   // given back: flags popped, modes restored
constexpr sig_atomic_t kLeftAsItWas = 2;  // a SIGSTOP, which nothing saw: the flags are still the program's

// How long the way out after a signal may wait for the terminal to take the
// hand-back; a terminal that reads at all takes it at once.
constexpr int kSignalWriteMs = 200;

// Every signal whose default is to end the program: the terminal goes back
// first, then the program ends by the same signal. SIGPIPE too: with the
// output piped into a program that quits early, the keyboard may still be a
// terminal in raw mode. The real-time signals are added when the handlers go
// in (their numbers are the C library's to choose).
constexpr int kFatalSignals[] = {
    SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE,   SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM,
    SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,    SIGSYS,  SIGTRAP,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// What a bug ends with. A terminal left in raw mode with the keyboard flags
// pushed is of no use to the shell, so these give it back too, then let the
// signal go on to what was there before: the default, or a sanitizer's report.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// A stop from outside: the terminal's suspend key cannot send one in raw
// mode, but kill can, and the kernel sends SIGTTIN and SIGTTOU to a
// background job that reads or sets the terminal.
constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Calls `use` with every fatal signal, the real-time ones included.
template <class Use>
void forEachFatalSignal(Use use) {
    for (int sig : kFatalSignals) use(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) use(sig);
}

// The dispositions the handlers replaced, by signal number, for
// removeHandBackHandlers.
struct OldDispositions {
    struct sigaction action[NSIG] = {};
    struct sigaction window = {};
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
    // While stopped or in the background after a stop, the modes are the
    // shell's: it set them when it took the terminal.
    if (gHandBack.rawActive && gHandBack.handedBackForStop == 0)
        ::tcsetattr(kInFd, TCSANOW, &gHandBack.savedModes);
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
    const struct sigaction* old = sig > 0 && sig < NSIG ? &gOld.action[sig] : nullptr;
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
    // A terminal given back is the shell's to draw on: the redraw waits
    // until it is taken again, which measures the window anyway.
    if (!gHandBack.restored.load()) wakeKeySource();
    errno = savedErrno;
}

// Whether the program's process group is the terminal's foreground job, or
// the terminal knows of no job control for it (async-signal-safe).
bool inForeground() {
    pid_t foreground = ::tcgetpgrp(kInFd);
    if (foreground < 0) foreground = ::tcgetpgrp(kOutFd);
    return foreground < 0 || foreground == ::getpgrp();
}

// Takes the terminal again after a stop (async-signal-safe): raw mode, the
// keyboard flags, Alt as Esc, and a full redraw at the next present, since
// the shell has had the terminal meanwhile. Flags the stop popped are
// pushed again; after a stop that nothing saw (SIGSTOP) they are set on the
// stack entry that is still the program's, which a push would leave behind
// at the end.
//
// Continued in the background (the shell's bg), the program leaves the
// terminal to the shell: it takes it again on the continue that brings it to
// the foreground, or stops by SIGTTIN when it reads the terminal first.
void takeTerminalAgain(bool handedBack) {
    if (!inForeground()) {
        gHandBack.restored.store(true);
        gHandBack.handedBackForStop = handedBack ? kHandedBack : kLeftAsItWas;
        return;
    }
    gHandBack.handedBackForStop = 0;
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
        if (sigismember(&pending, SIGCONT) == 1) gHandBack.handedBackForStop = kHandedBack;
        else takeTerminalAgain(true);
    }
    errno = savedErrno;
}

// Every continue, also after a SIGSTOP, which cannot be caught: while the
// program stood still the terminal stayed as it had it, but the shell may
// have changed its modes and drawn over the screen.
void onContinue(int) {
    int savedErrno = errno;
    if (const sig_atomic_t away = gHandBack.handedBackForStop; away != 0) {
        takeTerminalAgain(away == kHandedBack);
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
    forEachFatalSignal([&](int fatal) { sigaddset(&set, fatal); });
    for (int stop : kStopSignals) sigaddset(&set, stop);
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
    action.sa_mask = handBackSignals();
    for (int sig : kCrashSignals) sigaction(sig, &action, &gOld.action[sig]);
}

}  // namespace

void installWindowHandler() {
    installHandler(SIGWINCH, &onWindowChange, SA_RESTART, &gOld.window);
    gOld.windowInstalled = true;
}

void installHandBackHandlers() {
    forEachFatalSignal([](int sig) { installUnlessIgnored(sig, &onFatalSignal, &gOld.action[sig]); });
    for (int sig : kStopSignals) installUnlessIgnored(sig, &onStop, &gOld.action[sig]);
    // Ignoring SIGCONT cannot keep a stopped program from going on: the
    // handler is wanted whatever the disposition was.
    installHandler(SIGCONT, &onContinue, 0, &gOld.action[SIGCONT]);
    installCrashHandlers();
    if (!gOld.exitHookInstalled) {
        std::atexit(&restoreAtExit);
        gOld.exitHookInstalled = true;
    }
    gOld.terminate = std::set_terminate(&onTerminate);
}

void removeHandBackHandlers() {
    forEachFatalSignal([](int sig) { sigaction(sig, &gOld.action[sig], nullptr); });
    for (int sig : kCrashSignals) sigaction(sig, &gOld.action[sig], nullptr);
    for (int sig : kStopSignals) sigaction(sig, &gOld.action[sig], nullptr);
    sigaction(SIGCONT, &gOld.action[SIGCONT], nullptr);
    if (gOld.windowInstalled) sigaction(SIGWINCH, &gOld.window, nullptr);
    gOld.windowInstalled = false;
    std::set_terminate(gOld.terminate);
}

}  // namespace shuntcalc
