#pragma once
// A process's state letter from /proc (R running, S asleep, T stopped, Z
// ended but not reaped), read without touching its terminal: reading the
// terminal would let a write it is blocked in go on. '?' when it is gone.

#include <sys/types.h>

#include <fstream>
#include <string>

namespace shuntcalc::testing {

inline char processState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

}  // namespace shuntcalc::testing
