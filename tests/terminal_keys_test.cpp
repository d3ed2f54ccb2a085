// The bytes that real terminal emulators sent for each key (tests/data/
// terminal_keys.tsv, captured in 17 terminal set-ups) and the PC key each
// must give. Rows with a note are keys no decoder can tell apart (the
// terminal sent nothing, or the same bytes as another key); every other row
// must decode to its PC key.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/keyboard/key_decoder.h"

namespace shuntcalc {
namespace {

struct MatrixRow {
    std::string terminal;
    std::string key;
    std::string hex;     // as in the table: "1b 5b 41", or "(none)"
    std::string pcKey;   // "chr N", "ext N", "BREAK" or "-"
    std::string note;
};

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

std::vector<MatrixRow> readMatrix() {
    std::ifstream in(SHUNTCALC_TEST_DATA "/terminal_keys.tsv");
    EXPECT_TRUE(in) << "cannot open " SHUNTCALC_TEST_DATA "/terminal_keys.tsv";
    std::vector<MatrixRow> rows;
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(splitTabs(line), (std::vector<std::string>{"terminal", "key", "bytes", "pc_key", "note"}));
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::vector<std::string> f = splitTabs(line);
        EXPECT_EQ(f.size(), 5u) << line;
        f.resize(5);
        rows.push_back({f[0], f[1], f[2], f[3], f[4]});
    }
    return rows;
}

std::string bytesOf(const std::string& hex) {
    std::string bytes;
    if (hex == "(none)") return bytes;
    std::istringstream in(hex);
    std::string pair;
    while (in >> pair) bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
    return bytes;
}

// What the readers see of a key: Inert keys are skipped and a modifier alone
// is never queued, so neither counts. The same notation as the table.
std::string describe(const std::vector<Key>& keys) {
    std::string text;
    for (const Key& key : keys) {
        std::string one;
        switch (key.kind) {
            case KeyKind::Character: one = "chr " + std::to_string(key.byte); break;
            case KeyKind::ScanCode: one = "ext " + std::to_string(key.scan); break;
            case KeyKind::Break: one = "BREAK"; break;
            case KeyKind::Unmappable: one = "unmappable"; break;
            case KeyKind::Inert:
            case KeyKind::ModifierOnly: continue;
        }
        text += (text.empty() ? "" : ", ") + one;
    }
    return text.empty() ? "-" : text;
}

// A key press as the program would take it from that terminal. The terminals
// ran in a UTF-8 locale, where the terminal end hands the bytes on unchanged
// and the decoder makes code page 866 of them. After `CSI > flags u` (the
// -push set-ups) every key is a complete report and no Esc timeout is used:
// the decoder must have finished the key on the bytes alone. In the legacy
// set-ups the key press is followed by a pause, which the Esc timeout ends.
std::vector<Key> decodeAsTyped(const MatrixRow& row, bool& leftPending) {
    const bool kittyProtocol = row.terminal.ends_with("-push");
    KeyDecoder decoder;
    decoder.setInput(kittyProtocol ? KeyInput::KittyTerminal : KeyInput::Terminal);
    std::vector<Key> keys;
    decoder.feed(bytesOf(row.hex), keys);
    leftPending = kittyProtocol && decoder.pending();
    decoder.flush(keys);
    return keys;
}

TEST(TerminalKeys, EveryDecodableRowGivesItsPcKey) {
    const std::vector<MatrixRow> rows = readMatrix();
    ASSERT_FALSE(rows.empty());
    std::string failures;
    int decodable = 0;
    int failing = 0;
    for (const MatrixRow& row : rows) {
        if (!row.note.empty()) continue;
        ++decodable;
        bool leftPending = false;
        const std::string got = describe(decodeAsTyped(row, leftPending));
        if (got == row.pcKey && !leftPending) continue;
        ++failing;
        failures += "\n  " + row.terminal + "\t" + row.key + "\t[" + row.hex + "]\texpected " + row.pcKey +
                    "\tgot " + got + (leftPending ? " (left waiting for more bytes)" : "");
    }
    EXPECT_GT(decodable, 0);
    EXPECT_EQ(failing, 0) << failing << " of " << decodable << " decodable rows give the wrong key:" << failures;
}

}  // namespace
}  // namespace shuntcalc
