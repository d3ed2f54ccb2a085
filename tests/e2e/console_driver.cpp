// A small program that draws a known screen through the real terminal seam
// and waits for a key, for the end-to-end tests of the terminal presenter.
//   console_driver [screen]  texts, colours, glyphs of control bytes, a number;
//                            shows whether the kitty keyboard protocol is on,
//                            then the code of the key it read
//   console_driver fill      rows 1..24 labelled, no scrolling
//   console_driver abort     "screen", then std::abort() after the key
//   console_driver segv      "screen", then a write to a page that allows
//                            none, a real segmentation fault, after the key
//   console_driver job       a tiny job-control shell running "screen" as its
//                            foreground job: when the job stops it prints
//                            "[stopped]", and after one line typed it lets the
//                            job go on (a stop is only possible in a process
//                            group that a shell of the same session watches)
//   console_driver bgjob     the same shell, with "screen" started as a
//                            background job (`console_driver screen &`): the
//                            line typed at "[stopped]" is then its `fg`
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "console/screen/cp866.h"
#include "console/keyboard/keyboard.h"
#include "console/numbers/number_format.h"
#include "console/screen/screen.h"
#include "console/ends/terminal.h"

using namespace shuntcalc;

namespace {

int runAsJob(const char* self, bool background) {
    for (int sig : {SIGTTOU, SIGTTIN, SIGTSTP}) signal(sig, SIG_IGN);
    const pid_t job = fork();
    if (job < 0) return 126;
    if (job == 0) {
        setpgid(0, 0);
        if (!background) tcsetpgrp(0, getpid());
        for (int sig : {SIGTTOU, SIGTTIN, SIGTSTP}) signal(sig, SIG_DFL);
        execl(self, self, "screen", static_cast<char*>(nullptr));
        _exit(127);
    }
    setpgid(job, job);
    if (!background) tcsetpgrp(0, job);
    for (;;) {
        int status = 0;
        if (waitpid(job, &status, WUNTRACED) != job) return 125;
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        if (!WIFSTOPPED(status)) continue;
        tcsetpgrp(0, getpgrp());
        const char note[] = "\r\n[stopped]\r\n";
        if (write(1, note, sizeof note - 1) < 0) return 124;
        char line[64];
        if (read(0, line, sizeof line) <= 0) return 123;
        tcsetpgrp(0, job);
        kill(-job, SIGCONT);
    }
}

// Crashes the way a bug would, with no core file left behind by the tests.
[[noreturn]] void crash(std::string_view how) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (how == "segv") {
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page != MAP_FAILED) *static_cast<volatile int*>(page) = 1;
    }
    std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "screen";
    if (mode == "job" || mode == "bgjob") return runAsJob(argv[0], mode == "bgjob");
    openTerminal();
    setTextMode();
    setColor(14, 1);
    clearScreen();

    if (mode == "fill") {
        for (int row = 1; row <= kWindowRows; ++row) {
            std::string label = cp866("строка ") + std::to_string(row);
            if (row < kWindowRows) printLine(label);
            else printText(label);  // a line end here would scroll row 1 away
        }
        presentScreen();
        readKeys(1);
        setColumn(1);
    } else {
        printText(cp866("Сопpотивление шунта, Ом = "));
        printNumber(12.5f);
        printLine();
        printText("\x01\x1b");
        printLine();
        setColor(13);
        KeySource* keys = attachedKeySource();
        printLine(cp866("протокол kitty: ") + (keys != nullptr && keys->reportsAllKeys() ? "1" : "0"));
        setColor(14);
        presentScreen();
        const std::string key = readKeys(1);
        if (mode == "abort" || mode == "segv") crash(mode);
        printLine(cp866("клавиша ") + std::to_string(static_cast<unsigned char>(key[0])));
    }
    closeTerminal();
    return 0;
}
