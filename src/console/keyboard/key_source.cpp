#include "console/keyboard/key_source.h"

#include <cerrno>
#include <ctime>

namespace shuntcalc {

// A sleep in the kernel, not a busy loop: a pause must not burn CPU.
void KeySource::pause(int ms) {
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1'000'000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace shuntcalc
