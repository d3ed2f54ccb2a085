// Random bytes in random pieces, with timeouts between some of them: the
// decoder must not crash, must hold no more than one short sequence, must
// never make more keys than it was given bytes, and must come back to its
// ground state at every timeout.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard/key_decoder.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define SHUNTCALC_WATCH_ALLOCATIONS 1
#endif
#endif

namespace {

// The largest single allocation while the decoder runs: its buffer is the
// only thing that allocates there, so this bounds what it holds.
std::size_t largestAllocation = 0;
bool watching = false;

#ifdef SHUNTCALC_WATCH_ALLOCATIONS
void noteAllocation(const volatile void*, std::size_t size) {
    if (watching && size > largestAllocation) largestAllocation = size;
}
void noteRelease(const volatile void*) {}
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteRelease);
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the pieces (and the source); the rest is what
    // the terminal sent.
    std::uint32_t choice = static_cast<std::uint32_t>(data[0]) << 8 | data[1];
    const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);

    shuntcalc::KeyDecoder decoder;
    // The first byte's top bit: keys from a pipe, where Esc is Alt never; the
    // next bit: from a terminal speaking the kitty protocol.
    decoder.setInput((data[0] & 0x80) != 0   ? shuntcalc::KeyInput::Stream
                     : (data[0] & 0x40) != 0 ? shuntcalc::KeyInput::KittyTerminal
                                             : shuntcalc::KeyInput::Terminal);
    std::vector<shuntcalc::Key> keys;
    keys.reserve(input.size() + 1);  // no key can make the vector allocate while watched

    std::size_t fed = 0;
    while (fed < input.size()) {
        choice = choice * 1103515245u + 12345u;
        const std::size_t piece = 1 + (choice >> 16) % 24;
        const std::string_view bytes = input.substr(fed, piece);
        fed += bytes.size();

        largestAllocation = 0;
        watching = true;
        decoder.feed(bytes, keys);
        watching = false;
        if (largestAllocation > 256) std::abort();

        if ((choice >> 8) % 4 == 0) {  // the Esc timeout ran out here
            watching = true;
            decoder.flush(keys);
            watching = false;
            if (decoder.pending()) std::abort();
        }
        if (keys.size() > fed) std::abort();
    }
    decoder.flush(keys);
    if (decoder.pending() || keys.size() > input.size()) std::abort();

    // The same bytes made into one endless parameter run after CSI and SS3:
    // the decoder must skip it without storing it.
    for (const std::string_view introducer : {std::string_view("\x1b["), std::string_view("\x1bO")}) {
        std::string run(introducer);
        for (char c : input) run += static_cast<char>(introducer[1] == '[' ? 0x30 + (c & 0x0F) : '0' + (c & 0x07));
        largestAllocation = 0;
        watching = true;
        decoder.feed(run, keys);
        watching = false;
        if (largestAllocation > 256) std::abort();
        decoder.flush(keys);
    }

    // Whatever came before, the decoder reads a plain key afterwards.
    keys.clear();
    decoder.feed("a", keys);
    if (keys.size() != 1 || keys[0] != shuntcalc::characterKey('a') || decoder.pending()) std::abort();
    return 0;
}
