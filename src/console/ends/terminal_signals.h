#pragma once
// The signal handlers that give the terminal back on every way out (a fatal
// signal, a crash, exit(), an exception that escapes main) and take it again
// after a stop, and the one record of what they have to give back. The
// terminal end fills the record as it takes each thing, before the handlers
// can see it; the handlers are async-signal-safe throughout.

#include <signal.h>
#include <termios.h>

#include <atomic>

namespace shuntcalc {

class TerminalDisplay;

// Keyboard flags pushed when the terminal speaks the kitty protocol:
// 1 disambiguate (Esc needs no timeout), 2 event types (releases can be told
// from presses), 4 alternate keys (the shifted key, and the base-layout key
// that makes Ctrl+C recognisable on a Cyrillic layout), 8 every key as an
// escape code (modifier keys pressed alone are reported), 16 the key's text.
inline constexpr const char* kKittyPush = "\x1b[>31u";
inline constexpr const char* kKittyPop = "\x1b[<u";
// The same flags set on the entry on top of the stack, without pushing.
inline constexpr const char* kKittySet = "\x1b[=31;1u";
// xterm sends Alt as the 8th bit by default (Alt+0 types "°"); this asks it
// for Esc before the key instead (metaSendsEscape), and the hand-back sets
// its default again. Terminals without the mode ignore both, as they ignore
// any private mode they do not know.
inline constexpr const char* kAltEscOn = "\x1b[?1036h";
inline constexpr const char* kAltEscOff = "\x1b[?1036l";

struct HandBack {
    termios savedModes{};             // fd 0's modes before raw mode
    termios rawModes{};
    volatile sig_atomic_t rawActive = 0;     // fd 0 is in raw mode and must be given back
    volatile sig_atomic_t kittyActive = 0;   // keyboard flags were pushed
    volatile sig_atomic_t altEscActive = 0;  // Esc-prefixed Alt was asked for
    std::atomic<TerminalDisplay*> screen{nullptr};  // fd 1 is a terminal we drew on
    std::atomic<bool> restored{true};        // nothing left to give back
    volatile sig_atomic_t wakeWriteFd = -1;  // wakes the key source for a redraw
    // Set while the terminal is the shell's after a stop (stopped, or
    // continued in the background): the SIGCONT that brings the program to
    // the foreground takes it again. Its modes are then the shell's, and
    // nothing sets them back.
    volatile sig_atomic_t handedBackForStop = 0;
};

extern HandBack gHandBack;

// The signals whose handlers give the terminal back or take it again (a
// crash aside): held while the presenter's bytes go out.
sigset_t handBackSignals();

// SIGWINCH: the next present measures the window and redraws it all. Goes
// in before the presenter first measures the window.
void installWindowHandler();
// Every signal whose default ends the program, the stops (SIGTSTP, SIGTTIN,
// SIGTTOU) and continue, the crash signals, exit() and std::terminate, each
// remembering the disposition it replaces. A signal the program was started
// with ignored stays ignored.
void installHandBackHandlers();
// Puts back every disposition the two above replaced (the window's only
// when it was installed). Called with the hand-back signals and SIGWINCH
// blocked, so that no handler of ours runs meanwhile and a signal that comes
// is delivered afterwards, to the old disposition.
void removeHandBackHandlers();

}  // namespace shuntcalc
