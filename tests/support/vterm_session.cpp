// A child process on its own pseudo-terminal, its output fed into libvterm so
// that tests see the screen a user's terminal emulator would show. The
// emulator's answers to the program's queries (device attributes) go back to
// the program through the pty, as they would from a real terminal.
#if SHUNTCALC_HAVE_VTERM

#include "support/vterm_session.h"

#include "support/vterm_input.h"

#include "console/screen/cp866.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace shuntcalc::testing {

namespace {

using Clock = std::chrono::steady_clock;


// Terminal palettes number the eight base colours red-first (ANSI: 1 red,
// 4 blue), PC text attributes blue-first (1 blue, 4 red): bits 0 and 2 swap.
// Indexes 8..15 are the bright versions in both.
int pcColour(int ansiIndex) {
    if (ansiIndex < 0 || ansiIndex > 15) return ansiIndex;
    int low = ansiIndex & 7;
    int swapped = (low & 2) | ((low & 1) << 2) | ((low & 4) >> 2);
    return (ansiIndex & 8) | swapped;
}

std::string varName(const std::string& assignment) { return assignment.substr(0, assignment.find('=')); }

// The child's environment: ours without locale and terminal settings, then a
// predictable UTF-8 locale and an xterm-like TERM, then the test's own values
// (a bare name removes the variable).
std::vector<std::string> childEnvironment(const std::vector<std::string>& overrides) {
    std::vector<std::string> env;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        std::string assignment = *entry;
        std::string name = varName(assignment);
        if (name == "LANG" || name == "LANGUAGE" || name == "TERM" || name.rfind("LC_", 0) == 0) continue;
        // The terminal the tests run in may announce 24-bit colours; the
        // emulator here is told explicitly when it should.
        if (name == "COLORTERM" || name == "SHUNTCALC_COLORS") continue;
        env.push_back(std::move(assignment));
    }
    std::vector<std::string> wanted = {"LANG=C.UTF-8", "TERM=xterm-256color"};
    wanted.insert(wanted.end(), overrides.begin(), overrides.end());
    for (const std::string& assignment : wanted) {
        std::string name = varName(assignment);
        std::erase_if(env, [&](const std::string& existing) { return varName(existing) == name; });
        if (assignment.find('=') != std::string::npos) env.push_back(assignment);
    }
    return env;
}

}  // namespace

struct VtermSession::Impl {
    pid_t child = -1;
    int master = -1;
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    std::optional<VtermInput> input;
    std::string raw;
    bool cursorVisible = true;
    std::optional<int> exitStatus;

    static void forwardReply(const char* bytes, size_t len, void* user) {
        // The emulator answering a query (device attributes): the program reads it as input.
        static_cast<Impl*>(user)->writeAll(std::string_view(bytes, len));
    }

    static int setTermProp(VTermProp prop, VTermValue* val, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Impl*>(user)->cursorVisible = val->boolean != 0;
        return 1;
    }

    void writeAll(std::string_view bytes) {
        while (!bytes.empty() && master >= 0) {
            ssize_t n = ::write(master, bytes.data(), bytes.size());
            if (n > 0) {
                bytes.remove_prefix(static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // The child is not reading: keep taking its output so it cannot block us both.
                pollfd p{master, POLLOUT, 0};
                ::poll(&p, 1, 10);
                drain();
                continue;
            }
            return;  // the child has gone
        }
    }

    // Reads whatever output is there now; true when something came.
    bool drain() {
        bool got = false;
        char buf[4096];
        for (;;) {
            ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) {
                raw.append(buf, static_cast<size_t>(n));
                input->write(std::string_view(buf, static_cast<size_t>(n)));
                got = true;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            break;  // EAGAIN, or EIO once the child's side has closed
        }
        if (got) vterm_screen_flush_damage(screen);
        return got;
    }

    // Waits up to timeoutMs for output and takes it; true when something came.
    bool pump(int timeoutMs) {
        pollfd p{master, POLLIN, 0};
        int ready = ::poll(&p, 1, timeoutMs);
        if (ready <= 0) return false;
        if ((p.revents & POLLIN) == 0) {
            // Only POLLHUP: the child's side is closed and nothing is left to read.
            if (timeoutMs > 0) ::poll(nullptr, 0, std::min(timeoutMs, 5));
            return false;
        }
        return drain();
    }

    bool reap(int options) {
        if (exitStatus) return true;
        int status = 0;
        pid_t r = ::waitpid(child, &status, options);
        if (r != child) return false;
        if (WIFEXITED(status)) exitStatus = WEXITSTATUS(status);
        else if (WIFSIGNALED(status)) exitStatus = -WTERMSIG(status);
        else return false;
        return true;
    }

    std::string screenText() const {
        std::string all;
        int rows = 0, cols = 0;
        vterm_get_size(vt, &rows, &cols);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) all += cellText(r, c);
            all += '\n';
        }
        return all;
    }

    std::string cellText(int r, int c) const {
        VTermScreenCell cell{};
        if (!vterm_screen_get_cell(screen, VTermPos{r, c}, &cell)) return " ";
        if (cell.chars[0] == 0xFFFFFFFFu) return {};  // right half of a wide character
        if (cell.chars[0] == 0) return " ";
        std::string text;
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) text += utf8Of(static_cast<char32_t>(cell.chars[i]));
        return text;
    }
};

VtermSession::VtermSession(std::vector<std::string> argv, int rows, int cols, std::vector<std::string> env,
                           bool erasesInColour)
    : impl_(std::make_unique<Impl>()) {
    if (argv.empty()) throw std::invalid_argument("VtermSession: no program given");

    impl_->vt = vterm_new(rows, cols);
    impl_->input.emplace(impl_->vt, erasesInColour);
    vterm_set_utf8(impl_->vt, 1);
    vterm_output_set_callback(impl_->vt, &Impl::forwardReply, impl_.get());
    impl_->screen = vterm_obtain_screen(impl_->vt);
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks cb{};
        cb.settermprop = &Impl::setTermProp;
        return cb;
    }();
    vterm_screen_set_callbacks(impl_->screen, &callbacks, impl_.get());
    vterm_screen_enable_altscreen(impl_->screen, 1);
    vterm_screen_reset(impl_->screen, 1);

    // Everything the child needs is prepared before fork: after it only
    // async-signal-safe calls are made.
    std::vector<std::string> envStrings = childEnvironment(env);
    std::vector<char*> envp;
    for (std::string& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<char*> args;
    for (std::string& s : argv) args.push_back(s.data());
    args.push_back(nullptr);

    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    int master = -1;
    pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    if (pid == 0) {
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    impl_->child = pid;
    impl_->master = master;
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
}

VtermSession::~VtermSession() {
    if (!impl_) return;
    if (impl_->child > 0 && !impl_->reap(WNOHANG)) {
        ::kill(impl_->child, SIGKILL);
        impl_->reap(0);
    }
    if (impl_->master >= 0) ::close(impl_->master);
    if (impl_->vt != nullptr) vterm_free(impl_->vt);
}

void VtermSession::send(std::string_view bytes) { impl_->writeAll(bytes); }

bool VtermSession::waitForText(std::string_view utf8, int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    impl_->drain();
    for (;;) {
        if (impl_->screenText().find(utf8) != std::string::npos) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        impl_->pump(static_cast<int>(std::min<long long>(left, 50)));
    }
}

void VtermSession::settle(int quietMs) {
    // Bounded, so that a program that never stops writing cannot hang a test.
    auto limit = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < limit) {
        if (!impl_->pump(quietMs)) return;
    }
}

void VtermSession::wipeScreen() {
    impl_->drain();
    constexpr std::string_view wipe = "\x1b[0m\x1b[H\x1b[2J";
    vterm_input_write(impl_->vt, wipe.data(), wipe.size());
    vterm_screen_flush_damage(impl_->screen);
}

std::string VtermSession::row(int row) const {
    int rows = 0, cols = 0;
    vterm_get_size(impl_->vt, &rows, &cols);
    std::string text;
    for (int c = 0; c < cols; ++c) text += impl_->cellText(row - 1, c);
    auto end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

std::vector<std::string> VtermSession::rows() const {
    int rows = 0, cols = 0;
    vterm_get_size(impl_->vt, &rows, &cols);
    std::vector<std::string> out;
    for (int r = 1; r <= rows; ++r) out.push_back(row(r));
    return out;
}

CellView VtermSession::cell(int row, int col) const {
    CellView view;
    view.text = impl_->cellText(row - 1, col - 1);
    VTermScreenCell cell{};
    if (!vterm_screen_get_cell(impl_->screen, VTermPos{row - 1, col - 1}, &cell)) return view;
    if (!VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) && VTERM_COLOR_IS_INDEXED(&cell.fg)) view.fg = pcColour(cell.fg.indexed.idx);
    if (!VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) && VTERM_COLOR_IS_INDEXED(&cell.bg)) view.bg = pcColour(cell.bg.indexed.idx);
    view.blink = cell.attrs.blink != 0;
    auto rgbOf = [](const VTermColor& colour) {
        // The default colours are RGB values too, marked as defaults.
        if (!VTERM_COLOR_IS_RGB(&colour) || VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour))
            return -1;
        return (colour.rgb.red << 16) | (colour.rgb.green << 8) | colour.rgb.blue;
    };
    view.fgRgb = rgbOf(cell.fg);
    view.bgRgb = rgbOf(cell.bg);
    return view;
}

int VtermSession::cursorRow() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(impl_->vt), &pos);
    return pos.row + 1;
}

int VtermSession::cursorCol() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(impl_->vt), &pos);
    return pos.col + 1;
}

bool VtermSession::cursorVisible() const { return impl_->cursorVisible; }

std::optional<int> VtermSession::waitExit(int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Keep taking output: a child blocked on a full pty never exits.
        impl_->drain();
        if (impl_->reap(WNOHANG)) {
            impl_->drain();
            return impl_->exitStatus;
        }
        if (Clock::now() >= deadline) return std::nullopt;
        impl_->pump(10);
    }
}

int VtermSession::pid() const { return impl_->child; }

int VtermSession::masterFd() const { return impl_->master; }

const std::string& VtermSession::rawOutput() const { return impl_->raw; }

void VtermSession::resize(int rows, int cols) {
    impl_->drain();
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(impl_->master, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the child
    vterm_set_size(impl_->vt, rows, cols);
    vterm_screen_flush_damage(impl_->screen);
}

}  // namespace shuntcalc::testing

#endif  // SHUNTCALC_HAVE_VTERM
