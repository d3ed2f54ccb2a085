#pragma once
// Where the presenter's bytes go: a terminal's file descriptor, or a host
// that feeds them to a terminal emulator of its own (the browser page).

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

// A file descriptor that may be non-blocking and may be interrupted by
// signals: the write goes on until every byte is out or the fd fails.
class FdSink : public ByteSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    std::size_t write(std::string_view bytes) override;

private:
    int fd_;
};

}  // namespace shuntcalc
