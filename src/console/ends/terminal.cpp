// Attaching the console to the process's standard input and output: raw
// mode, the keyboard-protocol handshake, choosing and wiring the ends, and
// giving the terminal back in closeTerminal. The other ways out (a fatal
// signal, a crash, exit(), an exception that escapes main) are the handlers'
// in terminal_signals.cpp.
#include "console/ends/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "base/program_end.h"
#include "console/ends/charset.h"
#include "console/ends/kitty_handshake.h"
#include "console/ends/page_display.h"
#include "console/ends/stream_key_source.h"
#include "console/ends/terminal_caps.h"
#include "console/ends/terminal_signals.h"
#include "console/ends/terminal_display.h"
#include "console/ends/terminal_key_source.h"
#include "console/keyboard/keyboard.h"
#include "console/screen/screen.h"

namespace shuntcalc {

namespace {

constexpr int kInFd = 0;
constexpr int kOutFd = 1;

// How long the terminal gets to answer the keyboard-protocol question. Every
// terminal answers the device-attributes query that follows it at once; the
// limit only guards against one that answers nothing.
constexpr int kHandshakeMs = 200;

constexpr std::string_view kBackgroundMessage =
    "shuntcalc: the terminal cannot be taken: the program runs in the background of a shell that has gone, "
    "and nothing can bring it to the foreground";

struct Session {
    bool open = false;
    std::unique_ptr<TerminalDisplay> tty;
    std::unique_ptr<PageDisplay> page;
    std::unique_ptr<KeySource> keys;
    int wakePipe[2] = {-1, -1};
    std::string outputFailure;
};

Session session;

void enterRawMode() {
    if (::tcgetattr(kInFd, &gHandBack.savedModes) != 0) return;
    gHandBack.rawModes = gHandBack.savedModes;
    gHandBack.rawModes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    gHandBack.rawModes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    gHandBack.rawModes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    gHandBack.rawModes.c_cflag |= CS8;
    gHandBack.rawModes.c_cc[VMIN] = 1;
    gHandBack.rawModes.c_cc[VTIME] = 0;
    // Output processing stays as the user had it: the presenter places every
    // character itself and never relies on a line feed, and anything else
    // written to the terminal (a crash report) still reads right.
    // TCSANOW rather than TCSAFLUSH: keys typed before the start are type-ahead.
    // A stop and continue meanwhile interrupts the call (the SIGCONT handler
    // restarts nothing): it is made again.
    for (;;) {
        if (::tcsetattr(kInFd, TCSANOW, &gHandBack.rawModes) == 0) {
            gHandBack.rawActive = 1;
            return;
        }
        if (errno != EINTR) return;
    }
}

// Whether SIGTTOU would let a background job change the terminal: ignored
// or blocked, the kernel lets it through instead of stopping the job.
bool backgroundMayTakeTerminal() {
    struct sigaction action{};
    sigset_t blocked;
    sigemptyset(&blocked);
    ::sigaction(SIGTTOU, nullptr, &action);
    ::sigprocmask(SIG_BLOCK, nullptr, &blocked);
    return action.sa_handler == SIG_IGN || sigismember(&blocked, SIGTTOU) == 1;
}

// A program started in the background (`shuntcalc &`) waits, stopped, until
// the shell brings it to the foreground, as any full-screen program does,
// before it sends or changes anything: the kernel stops a background job
// that asks for the terminal, and makes the call again once the job goes on
// in the foreground (no handler of the program's is in yet to interrupt
// it). Asking to be the foreground job changes nothing for one that already
// is. Throws ProgramEnd when no shell can ever bring it there (its process
// group is orphaned).
void waitForForeground(int fd) {
    for (;;) {
        const pid_t foreground = ::tcgetpgrp(fd);
        if (foreground < 0 || foreground == ::getpgrp()) return;  // no job control here, or the foreground already
        if (backgroundMayTakeTerminal()) return;                  // what the one who started it asked for
        if (::tcsetpgrp(fd, ::getpgrp()) == 0) return;
        if (errno == EINTR) continue;
        // Linux says ENOTTY here for an orphaned group (the EIO of every
        // other call); the terminal itself answered tcgetpgrp above.
        if (errno == EIO || errno == ENOTTY) throw ProgramEnd{1, std::string(kBackgroundMessage)};
        return;
    }
}

// Asks the terminal whether it speaks the kitty keyboard protocol, and waits
// (kHandshakeMs at most) for its answer. Keys typed meanwhile, before the
// answer and in the same read after it, are kept in `typeAhead`.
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

        const HandshakeReplies replies = takeHandshakeReplies(input);
        kitty = kitty || replies.kitty;
        answered = replies.answered;
    }
    typeAhead = std::move(input);
    return kitty;
}


// What the terminal on fd 1 can do, from its terminfo entry and the
// environment. A terminal that cannot place its cursor ends the program here
// (ProgramEnd, status 1), before anything is sent to it or changed in it:
// nothing to give back.
TerminalCaps learnTerminalCaps() {
    const char* term = std::getenv("TERM");
    const std::string_view name = term != nullptr ? term : "";
    const TerminfoEntry entry = readTerminfo(name);
    if (!canPositionCursor(name, entry)) throw ProgramEnd{1, std::string(kNeedsCursorMessage)};
    return chooseTerminalCaps(entry, std::getenv("COLORTERM"), std::getenv("SHUNTCALC_COLORS"), std::getenv("NO_COLOR"));
}

}  // namespace

void openTerminal() {
    if (session.open) return;
    session.outputFailure.clear();
    const std::string charset = localeCharsetName();
    if (!isUsableCharset(charset)) {
        throw ProgramEnd{1, unusableCharsetMessage(charset)};
    }
    const bool outTty = ::isatty(kOutFd) == 1;
    const bool inTty = ::isatty(kInFd) == 1;

    TerminalCaps caps;
    if (outTty) caps = learnTerminalCaps();
    if (inTty) waitForForeground(kInFd);
    else if (outTty) waitForForeground(kOutFd);

    if (outTty) {
        // Before the presenter measures the window: a resize from here on,
        // while the terminal is still being asked about its keyboard, sets
        // the flag that makes the first present measure again. (Ignoring
        // SIGWINCH is what its default does anyway: taking it even when it
        // was ignored at start changes nothing but the redraw.)
        installWindowHandler();
        session.tty = std::make_unique<TerminalDisplay>(kOutFd, charset, caps);
        session.tty->holdWhileWriting(handBackSignals());
        gHandBack.screen.store(session.tty.get());
    } else {
        session.page = std::make_unique<PageDisplay>(kOutFd, charset);
    }
    gHandBack.handedBackForStop = 0;  // a last session may have ended in the background
    gHandBack.restored.store(false);

    // Handlers go in before anything else is sent, so that from here on every
    // way out gives the terminal back.
    installHandBackHandlers();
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
                gHandBack.kittyActive = 1;
                session.tty->write(kKittyPush);
            }
            gHandBack.altEscActive = 1;
            session.tty->write(kAltEscOn);
        }
        auto keys = std::make_unique<TerminalKeySource>(kInFd, charset, kitty, std::move(typeAhead));
        if (outTty && ::pipe(session.wakePipe) == 0) {
            for (int fd : session.wakePipe) {
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            }
            TerminalDisplay* tty = session.tty.get();
            keys->setWakeup(session.wakePipe[0], [tty] { tty->refresh(); });
            gHandBack.wakeWriteFd = session.wakePipe[1];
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
    sigaddset(&block, SIGTTIN);
    sigaddset(&block, SIGTTOU);
    sigaddset(&block, SIGCONT);
    sigaddset(&block, SIGWINCH);
    sigprocmask(SIG_BLOCK, &block, &previous);

    const Frame& frame = currentFrame();
    try {
        if (session.tty) session.tty->present(frame);
        if (session.page) session.page->finish(frame);
        if (session.tty && !gHandBack.restored.load()) {
            // Cleared first: a handler that finishes these bytes must not pop the flags twice.
            const std::string closing = (gHandBack.kittyActive ? std::string(kKittyPop) : std::string()) +
                                        (gHandBack.altEscActive ? std::string(kAltEscOff) : std::string()) +
                                        session.tty->restoreBytes();
            gHandBack.kittyActive = 0;
            gHandBack.altEscActive = 0;
            session.tty->write(closing);
        }
    } catch (const ProgramEnd&) {
        // The output failed; its display keeps the reason, taken below.
    }
    session.outputFailure = session.tty ? session.tty->failure() : session.page->failure();
    gHandBack.restored.store(true);
    if (gHandBack.rawActive) ::tcsetattr(kInFd, TCSADRAIN, &gHandBack.savedModes);
    gHandBack.kittyActive = 0;
    gHandBack.altEscActive = 0;
    gHandBack.rawActive = 0;

    // The old dispositions go back with no handler of ours running: a signal
    // that comes meanwhile is delivered at the end, to the old disposition.
    const sigset_t handBack = handBackSignals();
    sigprocmask(SIG_BLOCK, &handBack, nullptr);
    removeHandBackHandlers();

    gHandBack.wakeWriteFd = -1;
    gHandBack.screen.store(nullptr);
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
