// Starts a program on a terminal whose output is full and non-blocking, as
// another program sharing the terminal may leave it: fills standard output
// with carriage returns until it takes no more, leaves it non-blocking, and
// runs the program given.
//   full_output_driver <program> [arguments]
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    if (::fcntl(1, F_SETFL, ::fcntl(1, F_GETFL) | O_NONBLOCK) != 0) return 126;
    char filler[256];
    for (char& c : filler) c = '\r';  // shows nothing on the terminal
    // The terminal moves what it holds on into further buffers a little
    // later: full means that even after a pause it takes nothing.
    for (bool tookSome = true; tookSome;) {
        tookSome = false;
        for (;;) {
            ssize_t n = ::write(1, filler, sizeof filler);
            if (n > 0) tookSome = true;
            if (n > 0 || (n < 0 && errno == EINTR)) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            return 125;
        }
        ::usleep(20000);
    }
    ::execv(argv[1], argv + 1);
    return 127;
}
