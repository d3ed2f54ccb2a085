#pragma once
// Where the presenter's bytes go: a terminal's descriptor (TerminalWriter)
// or a host that feeds them to a terminal emulator of its own (the web
// host). The presenter only builds the bytes; how they reach the screen is
// the sink's business.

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
