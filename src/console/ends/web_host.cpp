#include "console/ends/web_host.h"

#include <emscripten.h>

#include <cstdlib>

// The host hands keys over as a string of char codes 0 to 255, one per byte.
// It goes into memory the program frees; its length comes back beside it,
// as a key report may in principle hold a 0 byte.
EM_ASYNC_JS(char*, shuntcalc_host_read_keys, (int timeoutMs, int* length), {
    const text = await globalThis.shuntcalcHost.readKeys(timeoutMs);
    const bytes = _malloc(text.length + 1);
    for (let i = 0; i < text.length; ++i) HEAPU8[bytes + i] = text.charCodeAt(i) & 255;
    HEAP32[length >> 2] = text.length;
    return bytes;
});

EM_JS(void, shuntcalc_host_write, (const char* bytes, int size), {
    globalThis.shuntcalcHost.write(HEAPU8.subarray(bytes, bytes + size));
});

EM_JS(void, shuntcalc_host_bell, (), { globalThis.shuntcalcHost.bell(); });

EM_JS(void, shuntcalc_host_results, (const char* text, int size), {
    globalThis.shuntcalcHost.results(UTF8ToString(text, size));
});

EM_JS(void, shuntcalc_host_exit, (int status, const char* ending, const char* detail, int detailSize), {
    globalThis.shuntcalcHost.exit(status, UTF8ToString(ending), UTF8ToString(detail, detailSize));
});

namespace shuntcalc::host {

void write(std::string_view bytes) {
    if (!bytes.empty()) shuntcalc_host_write(bytes.data(), static_cast<int>(bytes.size()));
}

std::string readKeys(int timeoutMs) {
    int length = 0;
    char* bytes = shuntcalc_host_read_keys(timeoutMs, &length);
    std::string keys(bytes, static_cast<std::size_t>(length));
    std::free(bytes);
    return keys;
}

void bell() { shuntcalc_host_bell(); }

void results(std::string_view text) { shuntcalc_host_results(text.data(), static_cast<int>(text.size())); }

void exit(int status, std::string_view ending, std::string_view detail) {
    const std::string name(ending);
    shuntcalc_host_exit(status, name.c_str(), detail.data(), static_cast<int>(detail.size()));
}

}  // namespace shuntcalc::host
