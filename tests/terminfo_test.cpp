// The program's own reading of terminfo entries against libtinfo's
// setupterm, the reader every other program on the system uses: the same
// answer for every entry installed, for entries compiled here to reach the
// corners (generic and printing terminals, cancelled capabilities, 32-bit
// numbers, broken files), for odd names and for every place an entry can
// come from.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/ends/terminal_caps.h"

#if SHUNTCALC_HAVE_TINFO
#include <term.h>

// libtinfo keeps its list of folders to search, and makes a new one when
// $TERMINFO and the others have changed, which the tests below do on
// purpose; the old list is never freed. That is the library's memory, not
// the program's: the leak checker of the sanitizer build is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:_nc_first_db\n"; }
#endif

namespace shuntcalc {
namespace {

namespace fs = std::filesystem;

#if SHUNTCALC_HAVE_TINFO

// What setupterm says of the name, in the program's terms.
TerminfoEntry libtinfoEntry(const std::string& name) {
    TerminfoEntry entry;
    int status = 0;
    if (setupterm(name.c_str(), -1, &status) == 0 && status == 1) {
        entry.found = true;
        entry.backgroundColourErase = tigetflag("bce") > 0;
        const char* cup = tigetstr("cup");
        entry.cursorAddressing = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    }
    // A refused entry (a generic or printing terminal) is left set up too.
    if (cur_term != nullptr) del_curterm(cur_term);
    return entry;
}

std::string describe(const TerminfoEntry& e) {
    return std::string(e.found ? "found" : "not found") + (e.backgroundColourErase ? ", bce" : "") +
           (e.cursorAddressing ? ", cup" : "");
}

void expectSameAsLibtinfo(const std::string& name, const std::string& context) {
    const TerminfoEntry ours = readTerminfo(name);
    const TerminfoEntry theirs = libtinfoEntry(name);
    EXPECT_EQ(describe(ours), describe(theirs)) << "TERM=" << name << " " << context;
}

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = ::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A folder of entries compiled by tic from the given source.
class CompiledEntries {
public:
    explicit CompiledEntries(const std::string& tag, const std::string& source)
        : dir_(fs::temp_directory_path() / ("shuntcalc-terminfo-test-" + tag + "-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path file = dir_ / "entries.src";
        std::ofstream(file) << source;
        const std::string command = "tic -o '" + dir_.string() + "' '" + file.string() + "' 2>/dev/null";
        compiled_ = std::system(command.c_str()) == 0;
    }
    ~CompiledEntries() { fs::remove_all(dir_); }
    CompiledEntries(const CompiledEntries&) = delete;
    CompiledEntries& operator=(const CompiledEntries&) = delete;

    bool compiled() const { return compiled_; }
    std::string dir() const { return dir_.string(); }
    fs::path entryPath(const std::string& name) const { return dir_ / name.substr(0, 1) / name; }

private:
    fs::path dir_;
    bool compiled_ = false;
};

// The names of the entries under the system's terminfo folders.
std::set<std::string> installedNames() {
    std::set<std::string> names;
    for (const char* root : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
            if (it->is_regular_file() || it->is_symlink()) names.insert(it->path().filename().string());
        }
    }
    return names;
}

class TerminfoAgainstLibtinfo : public ::testing::Test {
protected:
    void SetUp() override {
        if (!terminfoAvailable()) GTEST_SKIP() << "built without reading terminfo";
    }
};

TEST_F(TerminfoAgainstLibtinfo, EveryInstalledEntry) {
    const std::set<std::string> names = installedNames();
    ASSERT_GE(names.size(), 10u) << "Debian's ncurses-base installs a few dozen entries";
    for (const std::string& name : names) expectSameAsLibtinfo(name, "(installed)");
}

// Entries for the corners, compiled here.
const char* const kCornerEntries =
    "sc-full|bce and cup,\n"
    "\tam, bce, cols#80, lines#25, clear=\\E[H\\E[2J, cup=\\E[%i%p1%d;%p2%dH, cud1=\\n, home=\\E[H,\n"
    "sc-nobce|cup without bce,\n"
    "\tcols#80, lines#25, cup=\\E[%i%p1%d;%p2%dH,\n"
    "sc-nocup|bce without cup,\n"
    "\tbce, cols#80, cud1=\\n,\n"
    "sc-cancelled|bce and cup cancelled from an entry that has them,\n"
    "\tbce@, cup@, use=sc-full,\n"
    "sc-wide|numbers too large for 16 bits,\n"
    "\tbce, colors#0x1000000, pairs#0x10000, use=sc-full,\n"
    "sc-generic|a generic line type,\n"
    "\tgn, cols#80, cud1=\\n,\n"
    "sc-generic-able|a generic type that can address its cursor,\n"
    "\tgn, bce, clear=\\E[H\\E[2J, cup=\\E[%i%p1%d;%p2%dH,\n"
    "sc-hardcopy|a printing terminal,\n"
    "\thc, os, cols#132, cud1=\\n,\n"
    "sc-hardcopy-able|a printing terminal that can address,\n"
    "\thc, bce, cup=\\E[%i%p1%d;%p2%dH,\n"
    "sc-bools-only|only the first booleans,\n"
    "\tam,\n"
    "SC-Upper|a mixed-case name,\n"
    "\tbce, cup=\\E[%i%p1%d;%p2%dH,\n";

const char* const kCornerNames[] = {"sc-full",          "sc-nobce",          "sc-nocup",      "sc-cancelled",
                                    "sc-wide",          "sc-generic",        "sc-generic-able", "sc-hardcopy",
                                    "sc-hardcopy-able", "sc-bools-only",     "SC-Upper",      "sc-missing"};

TEST_F(TerminfoAgainstLibtinfo, EntriesCompiledForTheCorners) {
    CompiledEntries entries("corners", kCornerEntries);
    ASSERT_TRUE(entries.compiled()) << "tic (ncurses-bin) could not compile the test entries";
    ScopedEnv terminfo("TERMINFO", entries.dir());
    for (const char* name : kCornerNames) expectSameAsLibtinfo(name, "(compiled)");
    // Each corner really is one: the reader does not simply find nothing.
    EXPECT_TRUE(readTerminfo("sc-full").backgroundColourErase);
    EXPECT_TRUE(readTerminfo("sc-wide").cursorAddressing);
    EXPECT_FALSE(readTerminfo("sc-cancelled").cursorAddressing);
    EXPECT_TRUE(readTerminfo("sc-cancelled").found);
}

TEST_F(TerminfoAgainstLibtinfo, NamesThatAreNoEntryFile) {
    // With a folder "s/s", the name "s/../sc-full" would lead a reader that
    // took it as a path to the file of sc-full.
    CompiledEntries entries("names", kCornerEntries);
    ASSERT_TRUE(entries.compiled());
    fs::create_directories(fs::path(entries.dir()) / "s" / "s");
    ScopedEnv terminfo("TERMINFO", entries.dir());
    const std::string longName(600, 'x');
    for (const std::string& name : std::vector<std::string>{".", "..", "xterm/", "x/../xterm", "/usr/share/terminfo/x/xterm", "../x/xterm",
                                   " xterm", "xterm ", "s/../sc-full", "sc-full/", longName}) {
        expectSameAsLibtinfo(name, "(odd name)");
    }
}

TEST_F(TerminfoAgainstLibtinfo, BrokenFilesInTheFirstPlace) {
    CompiledEntries first("broken", kCornerEntries);
    CompiledEntries second("sound", kCornerEntries);
    ASSERT_TRUE(first.compiled() && second.compiled());
    // Spoilt copies in $TERMINFO, sound ones in $TERMINFO_DIRS after it.
    const fs::path full = first.entryPath("sc-full");
    std::string bytes;
    {
        std::ifstream in(full, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 40u);
    struct Spoilt {
        const char* name;
        std::string bytes;
    };
    std::string badMagic = bytes;
    badMagic[0] = 0x1b;
    std::string negativeCount = bytes;
    negativeCount[5] = static_cast<char>(0xFF);
    const Spoilt spoilt[] = {
        {"sc-nobce", ""},
        {"sc-nocup", bytes.substr(0, 11)},
        {"sc-cancelled", bytes.substr(0, bytes.size() - 1)},
        {"sc-wide", badMagic},
        {"sc-bools-only", negativeCount},
    };
    for (const Spoilt& s : spoilt) {
        const fs::path path = first.entryPath(s.name);
        fs::remove(path);
        std::ofstream(path, std::ios::binary) << s.bytes;
    }
    ScopedEnv terminfo("TERMINFO", first.dir());
    ScopedEnv dirs("TERMINFO_DIRS", second.dir());
    for (const Spoilt& s : spoilt) expectSameAsLibtinfo(s.name, "(spoilt in $TERMINFO)");
}

TEST_F(TerminfoAgainstLibtinfo, AFolderNamedInHexadecimal) {
    // Where a file system ignores case, ncurses can be built to name the
    // folder by the first character's two hexadecimal digits ("73" for "s"):
    // the program looks there exactly when the system's libtinfo does.
    CompiledEntries entries("hex", kCornerEntries);
    ASSERT_TRUE(entries.compiled());
    fs::create_directories(fs::path(entries.dir()) / "73");
    for (const char* name : {"sc-full", "sc-nocup"}) {
        fs::rename(entries.entryPath(name), fs::path(entries.dir()) / "73" / name);
    }
    ScopedEnv terminfo("TERMINFO", entries.dir());
    for (const char* name : {"sc-full", "sc-nocup"}) expectSameAsLibtinfo(name, "(hexadecimal folder)");
}

TEST_F(TerminfoAgainstLibtinfo, WhichPlaceWins) {
    // The same names with other capabilities in each place.
    const std::string withBce = "sc-where|bce and cup,\n\tbce, cup=\\E[%i%p1%d;%p2%dH,\n";
    const std::string withoutBce = "sc-where|cup alone,\n\tcup=\\E[%i%p1%d;%p2%dH,\n";
    const std::string withoutCup = "sc-where|bce alone,\n\tbce,\n";
    // In the last folder also an entry of an installed name, which only a
    // place searched before the system's folders lets win.
    const std::string generic = "sc-where|generic,\n\tgn,\nxterm-256color|an impostor,\n\tam,\n";
    CompiledEntries own("own", withBce);
    CompiledEntries home("home", "");
    CompiledEntries listed("listed", withoutCup);
    CompiledEntries other("other", generic);
    ASSERT_TRUE(own.compiled() && home.compiled() && listed.compiled() && other.compiled());
    {
        fs::create_directories(fs::path(home.dir()) / ".terminfo");
        const std::string command = "tic -o '" + home.dir() + "/.terminfo' - 2>/dev/null <<'EOF'\n" + withoutBce + "EOF\n";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    const std::optional<std::string> unset;
    struct Case {
        std::optional<std::string> terminfo, homeDir, dirs;
    };
    const Case cases[] = {
        {own.dir(), home.dir(), listed.dir()},
        {unset, home.dir(), listed.dir()},
        {unset, unset, listed.dir()},
        {std::string(""), unset, listed.dir()},
        {unset, unset, other.dir() + ":" + listed.dir()},
        {unset, unset, ":" + listed.dir()},
        {unset, unset, ":" + other.dir()},
        {unset, unset, other.dir() + ":"},
        {unset, unset, listed.dir() + "::" + other.dir()},
        {"/nonexistent", "/nonexistent", "/nonexistent:" + other.dir()},
        {own.dir(), unset, unset},
        {unset, unset, unset},
    };
    for (const Case& c : cases) {
        ScopedEnv terminfo("TERMINFO", c.terminfo);
        ScopedEnv homeVar("HOME", c.homeDir);
        ScopedEnv dirs("TERMINFO_DIRS", c.dirs);
        const std::string context = "TERMINFO=" + c.terminfo.value_or("(unset)") + " HOME=" +
                                    c.homeDir.value_or("(unset)") + " TERMINFO_DIRS=" + c.dirs.value_or("(unset)");
        for (const char* name : {"sc-where", "xterm-256color", "dumb"}) expectSameAsLibtinfo(name, context);
    }
}

#else

TEST(TerminfoAgainstLibtinfo, NeedsLibtinfo) { GTEST_SKIP() << "libtinfo (libncurses-dev) is not there to compare with"; }

#endif

}  // namespace
}  // namespace shuntcalc
