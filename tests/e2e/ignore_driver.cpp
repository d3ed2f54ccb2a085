// Starts a program with some signals ignored, as nohup does for SIGHUP and a
// shell without job control does for SIGINT and SIGQUIT in a background
// job: the ignoring goes on through exec.
//   ignore_driver <signal number>... -- <program> [arguments]
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (signal(std::atoi(argv[i]), SIG_IGN) == SIG_ERR) return 126;
    }
    if (i + 1 >= argc) return 2;
    execv(argv[i + 1], argv + i + 1);
    return 127;
}
