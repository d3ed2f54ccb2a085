#pragma once
// Where the presenter's bytes go when there is no terminal descriptor: a
// host that feeds them to a terminal emulator of its own (the web host).

#include <cstddef>
#include <string_view>

namespace shuntcalc {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Sends all of `bytes` in order, unless the other end has gone; returns
    // how many went out.
    virtual std::size_t write(std::string_view bytes) = 0;
};

}  // namespace shuntcalc
