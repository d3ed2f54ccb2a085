// The terminal's compiled terminfo entry, read here rather than through
// libtinfo. Of the whole entry the program needs two capabilities, once, when
// it opens a terminal; linking the library for them made every run map and
// page in 150-200 KiB of it (its code and tables), the command line's too,
// which never opens a terminal. The file format is the one term(5) describes,
// unchanged for decades but for the 32-bit numbers of newer entries; where
// it is looked for and which entries count follow setupterm, and a test
// holds the two side by side on every entry the system has and on entries
// compiled to try the corners.
#include "console/ends/terminal_caps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace shuntcalc {

#if SHUNTCALC_READ_TERMINFO

namespace {

// Capabilities by their place in the entry (the order of <term.h>).
constexpr int kGenericType = 6;      // gn: a generic line type ("unknown", "network"): no terminal at all
constexpr int kHardCopy = 7;         // hc: a printing terminal
constexpr int kBackColourErase = 28; // bce
constexpr int kCursorAddress = 10;   // cup

constexpr int kLegacyMagic = 0432;
constexpr int kWideNumbersMagic = 01036;  // numbers of 32 bits instead of 16
constexpr std::size_t kHeaderSize = 12;
// No compiled entry is larger: the string table's offsets are 16-bit.
constexpr std::size_t kMaxEntrySize = 32768;

// The places setupterm looks, in its order: $TERMINFO, ~/.terminfo, each of
// $TERMINFO_DIRS (an empty one standing for the system's directory), then
// the system's own list. The first entry found that can be read is the one.
constexpr const char* kSystemDirectory = "/usr/share/terminfo";
constexpr const char* kSystemDirectories[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

std::vector<std::string> searchDirectories() {
    std::vector<std::string> dirs;
    if (const char* own = std::getenv("TERMINFO"); own != nullptr && *own != '\0') dirs.emplace_back(own);
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        dirs.push_back(std::string(home) + "/.terminfo");
    }
    if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr && *list != '\0') {
        const std::string_view all(list);
        std::size_t start = 0;
        while (true) {
            const std::size_t colon = all.find(':', start);
            const std::string_view dir = all.substr(start, colon == std::string_view::npos ? all.npos : colon - start);
            dirs.emplace_back(dir.empty() ? std::string_view(kSystemDirectory) : dir);
            if (colon == std::string_view::npos) break;
            start = colon + 1;
        }
    }
    for (const char* dir : kSystemDirectories) dirs.emplace_back(dir);
    return dirs;
}

// The whole file, or nothing when it cannot be read or is larger than any
// entry can be.
std::string readEntryFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string data;
    char chunk[4096];
    while (data.size() <= kMaxEntrySize) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        data.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (data.size() > kMaxEntrySize) return {};
    return data;
}

int shortAt(std::string_view data, std::size_t at) {
    const auto low = static_cast<unsigned char>(data[at]);
    const auto high = static_cast<unsigned char>(data[at + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
}

struct ParsedEntry {
    bool valid = false;  // false: not a compiled entry, or one cut short
    TerminfoEntry entry;
};

ParsedEntry parseEntry(std::string_view data) {
    ParsedEntry parsed;
    if (data.size() < kHeaderSize) return parsed;
    const int magic = shortAt(data, 0);
    if (magic != kLegacyMagic && magic != kWideNumbersMagic) return parsed;
    const std::size_t numberSize = magic == kWideNumbersMagic ? 4 : 2;
    const int nameSize = shortAt(data, 2);
    const int booleanCount = shortAt(data, 4);
    const int numberCount = shortAt(data, 6);
    const int stringCount = shortAt(data, 8);
    const int tableSize = shortAt(data, 10);
    if (nameSize < 0 || booleanCount < 0 || numberCount < 0 || stringCount < 0 || tableSize < 0) return parsed;

    const std::size_t booleans = kHeaderSize + static_cast<std::size_t>(nameSize);
    std::size_t numbers = booleans + static_cast<std::size_t>(booleanCount);
    numbers += numbers % 2;  // numbers start on an even byte
    const std::size_t strings = numbers + static_cast<std::size_t>(numberCount) * numberSize;
    const std::size_t table = strings + static_cast<std::size_t>(stringCount) * 2;
    if (table + static_cast<std::size_t>(tableSize) > data.size()) return parsed;

    auto flag = [&](int index) { return index < booleanCount && data[booleans + static_cast<std::size_t>(index)] == 1; };
    // A string is there when its offset lies in the table: -1 marks one
    // absent, -2 one cancelled.
    auto hasString = [&](int index) {
        if (index >= stringCount) return false;
        const int offset = shortAt(data, strings + 2 * static_cast<std::size_t>(index));
        return offset >= 0 && offset < tableSize;
    };
    parsed.valid = true;
    // setupterm refuses a generic line type or a printing terminal: to the
    // program they are terminals without an entry.
    if (flag(kGenericType) || flag(kHardCopy)) return parsed;
    parsed.entry = {true, flag(kBackColourErase), hasString(kCursorAddress)};
    return parsed;
}

// A name that could lead the path elsewhere is no terminal's name.
bool isEntryName(std::string_view term) {
    return !term.empty() && term != "." && term != ".." && term.find('/') == std::string_view::npos;
}

}  // namespace

bool terminfoAvailable() { return true; }

TerminfoEntry readTerminfo(std::string_view term) {
    if (!isEntryName(term)) return {};
    // Entries lie in a folder named for their first character. (ncurses can
    // be built to name it by the character's hexadecimal digits instead, for
    // file systems that ignore case; Debian's is not.)
    const std::string leaf = std::string(1, term[0]) + "/" + std::string(term);
    for (const std::string& dir : searchDirectories()) {
        const std::string data = readEntryFile(dir + "/" + leaf);
        if (data.empty()) continue;
        if (const ParsedEntry parsed = parseEntry(data); parsed.valid) return parsed.entry;
    }
    return {};
}

#else

// Built without terminfo: every terminal counts as one without an entry,
// which draws safely everywhere.
bool terminfoAvailable() { return false; }

TerminfoEntry readTerminfo(std::string_view) { return {}; }

#endif

}  // namespace shuntcalc
