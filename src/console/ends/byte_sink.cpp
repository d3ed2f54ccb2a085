#include "console/ends/byte_sink.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace shuntcalc {

std::size_t FdSink::write(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, 100);
            continue;
        }
        break;  // the terminal has gone (a hang-up follows)
    }
    return done;
}

}  // namespace shuntcalc
