// What terminals send, row by row, and the PC key each sequence must give.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard/key_decoder.h"
#include "support/key_printer.h"

namespace shuntcalc {
namespace {

using Keys = std::vector<Key>;

Key ch(int byte) { return characterKey(static_cast<std::uint8_t>(byte)); }
Key ext(int scan) { return scanCodeKey(static_cast<std::uint8_t>(scan)); }
const Key kInert{KeyKind::Inert, 0, 0};
const Key kUnmappable{KeyKind::Unmappable, 0, 0};
const Key kModifierOnly{KeyKind::ModifierOnly, 0, 0};
const Key kBreak{KeyKind::Break, 0, 0};
const Key kEsc = ch(27);

struct Row {
    const char* what;
    std::string bytes;
    Keys keys;
};

// Every row is complete input: after the bytes the Esc timeout runs out.
const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        // Characters: ASCII as it is, Cyrillic and box glyphs to code page 866.
        {"ascii", "a1 Z~", {ch('a'), ch('1'), ch(' '), ch('Z'), ch('~')}},
        {"cyrillic", "ЖжЁёя", {ch(0x86), ch(0xA6), ch(0xF0), ch(0xF1), ch(0xEF)}},
        {"box glyph", "─║", {ch(0xC4), ch(0xBA)}},
        {"not in the code page", "€😀", {kUnmappable, kUnmappable}},
        // The code page shows 13 as ♪ and 27 as ←: typed, they must not act as Enter and Esc.
        {"control-code glyphs", "♪←☺", {kUnmappable, kUnmappable, kUnmappable}},

        // Control bytes.
        {"enter CR", "\r", {ch(13)}},
        {"line feed is enter", "\n", {ch(13)}},
        {"backspace DEL", "\x7f", {ch(8)}},
        {"backspace BS", "\x08", {ch(8)}},
        {"tab", "\t", {ch(9)}},
        {"ctrl+letters", std::string("\x01\x03\x1a", 3), {ch(1), ch(3), ch(26)}},
        {"ctrl+@", std::string("\0", 1), {ext(3)}},
        {"lone esc", "\x1b", {kEsc}},
        {"two escs", "\x1b\x1b", {kEsc, kEsc}},
        {"esc then a byte no key sends", "\x1b\x80" "a", {kEsc, ch('a')}},

        // Alt as an Esc prefix: the letter or digit key's scan code.
        {"alt+a", "\x1b" "a", {ext(30)}},
        {"alt+shift+a", "\x1b" "A", {ext(30)}},
        {"alt+q alt+p alt+m alt+l", "\x1bq\x1bp\x1bm\x1bl", {ext(16), ext(25), ext(50), ext(38)}},
        {"alt+1 alt+9 alt+0", "\x1b" "1\x1b" "9\x1b" "0", {ext(120), ext(128), ext(129)}},
        {"alt+shift+1", "\x1b!", {ext(120)}},
        {"alt on a cyrillic layout", "\x1bф\x1bЯ", {ext(30), ext(44)}},
        {"alt+backspace alt+enter", "\x1b\x7f\x1b\r", {ext(14), ext(28)}},
        // Ctrl+Alt with a key: Esc and the control byte; Alt wins, as on the PC.
        {"ctrl+alt+a u z", "\x1b\x01\x1b\x15\x1b\x1a", {ext(30), ext(22), ext(44)}},
        {"ctrl+alt+] -", "\x1b\x1d\x1b\x1f", {ext(27), ext(130)}},
        {"ctrl+alt+2, alt+ctrl+enter", std::string("\x1b\0\x1b\n", 4), {ext(121), ext(28)}},
        {"esc then alt+a", "\x1b\x1b" "a", {kEsc, ext(30)}},
        {"alt+[ alone", "\x1b[", {ext(26)}},
        {"alt+shift+o alone", "\x1bO", {ext(24)}},

        // xterm, VTE, foot, WezTerm, alacritty: normal and application cursor keys.
        {"xterm arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {ext(72), ext(80), ext(77), ext(75)}},
        {"xterm home end", "\x1b[H\x1b[F", {ext(71), ext(79)}},
        {"application arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {ext(72), ext(80), ext(77), ext(75)}},
        {"application home end", "\x1bOH\x1bOF", {ext(71), ext(79)}},
        {"ctrl+arrows", "\x1b[1;5D\x1b[1;5C\x1b[1;5A\x1b[1;5B", {ext(115), ext(116), ext(141), ext(145)}},
        {"ctrl+home ctrl+end", "\x1b[1;5H\x1b[1;5F", {ext(119), ext(117)}},
        {"alt+arrows", "\x1b[1;3A\x1b[1;3D\x1b[1;3H", {ext(152), ext(155), ext(151)}},
        {"shift+arrows are arrows", "\x1b[1;2A\x1b[1;2F", {ext(72), ext(79)}},
        {"xterm meta bit is not alt", "\x1b[1;9A", {ext(72)}},
        {"editing keys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {ext(82), ext(83), ext(73), ext(81)}},
        {"ctrl editing keys", "\x1b[5;5~\x1b[6;5~\x1b[2;5~\x1b[3;5~", {ext(132), ext(118), ext(146), ext(147)}},
        {"alt editing keys", "\x1b[2;3~\x1b[3;3~\x1b[5;3~\x1b[6;3~", {ext(162), ext(163), ext(153), ext(161)}},
        {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
        {"F5-F12",
         "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
         {ext(63), ext(64), ext(65), ext(66), ext(67), ext(68), ext(133), ext(134)}},
        {"shift ctrl alt F1", "\x1b[1;2P\x1b[1;5P\x1b[1;3P", {ext(84), ext(94), ext(104)}},
        {"modified F4", "\x1b[1;2S\x1b[1;5S\x1b[1;3S", {ext(87), ext(97), ext(107)}},
        {"modified F5 F10", "\x1b[15;2~\x1b[21;5~\x1b[21;3~", {ext(88), ext(103), ext(113)}},
        {"modified F11 F12",
         "\x1b[23;2~\x1b[24;2~\x1b[23;5~\x1b[24;5~\x1b[23;3~\x1b[24;3~",
         {ext(135), ext(136), ext(137), ext(138), ext(139), ext(140)}},
        {"alt wins over ctrl, ctrl over shift", "\x1b[1;7P\x1b[1;6P", {ext(104), ext(94)}},
        {"old xterm modifier in SS3", "\x1bO2P\x1bO5A", {ext(84), ext(141)}},
        {"shift+tab", "\x1b[Z", {ext(15)}},
        {"modifyOtherKeys ctrl+enter and ctrl+c", "\x1b[27;5;13~\x1b[27;5;99~", {ch(10), ch(3)}},
        {"keypad centre", "\x1b[E\x1bOE", {kInert, kInert}},
        {"application keypad", "\x1bOp\x1bOy\x1bOn\x1bOM\x1bOk", {ch('0'), ch('9'), ch('.'), ch(13), ch('+')}},
        {"st application keypad arrows", "\x1bOx\x1bOr\x1bOt\x1bOv", {ext(72), ext(80), ext(75), ext(77)}},

        // st: editing keys as editing functions (Insert, Delete, Ctrl+End).
        {"st insert delete ctrl+end", "\x1b[4h\x1b[P\x1b[J", {ext(82), ext(83), ext(117)}},
        {"other modes and erases are no keys", "\x1b[4l\x1b[2J\x1b[1J\x1b[2P" "a", {ch('a')}},

        // tmux and screen.
        {"tmux home end", "\x1b[1~\x1b[4~", {ext(71), ext(79)}},
        {"tmux ctrl+page down", "\x1b[6;5~", {ext(118)}},

        // rxvt.
        {"rxvt home end", "\x1b[7~\x1b[8~", {ext(71), ext(79)}},
        {"rxvt F1-F5", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {ext(59), ext(60), ext(61), ext(62), ext(63)}},
        {"rxvt shift+arrows", "\x1b[a\x1b[b\x1b[c\x1b[d", {ext(72), ext(80), ext(77), ext(75)}},
        {"rxvt ctrl+arrows", "\x1bOa\x1bOb\x1bOc\x1bOd", {ext(141), ext(145), ext(116), ext(115)}},
        {"rxvt ctrl editing keys", "\x1b[7^\x1b[8^\x1b[5^\x1b[6^", {ext(119), ext(117), ext(132), ext(118)}},
        {"rxvt shift editing keys", "\x1b[3$\x1b[2$", {ext(83), ext(82)}},
        {"rxvt ctrl+F1 ctrl+shift+F2", "\x1b[11^\x1b[12@", {ext(94), ext(95)}},
        {"rxvt shift+F3..F10", "\x1b[25~\x1b[26~\x1b[28~\x1b[34~", {ext(86), ext(87), ext(88), ext(93)}},
        {"rxvt shift+F11 shift+F12", "\x1b[23$\x1b[24$", {ext(135), ext(136)}},
        {"rxvt alt+arrows", "\x1b\x1b[A\x1b\x1bOD", {ext(152), ext(155)}},

        // Linux console.
        {"linux F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {ext(59), ext(60), ext(61), ext(62), ext(63)}},
        {"linux home end", "\x1b[1~\x1b[4~", {ext(71), ext(79)}},
        {"linux keypad centre", "\x1b[G", {kInert}},

        // kitty keyboard protocol.
        {"kitty esc enter tab backspace", "\x1b[27u\x1b[13u\x1b[9u\x1b[127u", {kEsc, ch(13), ch(9), ch(8)}},
        {"kitty ctrl+enter", "\x1b[13;5u", {ch(10)}},
        {"kitty shift+tab", "\x1b[9;2u", {ext(15)}},
        {"kitty ctrl+c", "\x1b[99;5u", {ch(3)}},
        {"kitty ctrl+c on a cyrillic layout, base key", "\x1b[1089::99;5u", {ch(3)}},
        {"kitty ctrl+c on a cyrillic layout, no base key", "\x1b[1089;5u", {ch(3)}},
        {"kitty ctrl+shift+c", "\x1b[99:67;6u", {ch(3)}},
        {"kitty alt+a alt+ф", "\x1b[97;3u\x1b[1092::97;3u", {ext(30), ext(30)}},
        {"kitty letters", "\x1b[97u\x1b[97;2u\x1b[97:65;2u", {ch('a'), ch('A'), ch('A')}},
        {"kitty caps lock", "\x1b[97;65u\x1b[97;66u", {ch('A'), ch('a')}},
        {"kitty shifted digit", "\x1b[49;2u", {ch('!')}},
        {"kitty associated text", "\x1b[97;2;65u\x1b[1092;1;1092u", {ch('A'), ch(0xE4)}},
        {"kitty cyrillic", "\x1b[1092u\x1b[1092;2u", {ch(0xE4), ch(0x94)}},
        {"kitty release ignored", "\x1b[97;1:3u\x1b[13;1:3u", {}},
        {"kitty repeat counts", "\x1b[97;1:2u\x1b[97;1:1u", {ch('a'), ch('a')}},
        {"kitty functional release ignored", "\x1b[1;1:3A\x1b[5;1:3~", {}},
        {"kitty functional repeat", "\x1b[1;5:2D\x1b[6;1:2~", {ext(115), ext(81)}},
        {"kitty modifiers alone", "\x1b[57441;2u\x1b[57442;5u\x1b[57443;3u\x1b[57448;5u",
         {kModifierOnly, kModifierOnly, kModifierOnly, kModifierOnly}},
        {"kitty modifier release ignored", "\x1b[57441;1:3u", {}},
        {"kitty ctrl+pause is break", "\x1b[57362;5u", {kBreak}},
        {"kitty lock and pause keys", "\x1b[57358u\x1b[57360u\x1b[57362u", {kInert, kInert, kInert}},
        {"kitty keypad", "\x1b[57400;129u\x1b[57400u\x1b[57414u", {ch('1'), ext(79), ch(13)}},
        // foot reports no Num Lock state, only the text the key types.
        {"kitty keypad with its text", "\x1b[57406;1:1;55u\x1b[57409;1:1;46u\x1b[57404;1:1;53u",
         {ch('7'), ch('.'), ch('5')}},

        // Replies: never keys, never text.
        {"kitty flags reply", "\x1b[?15u", {}},
        {"device attributes replies", "\x1b[?62;22c\x1b[?1;2c\x1b[>1;4000;29c", {}},
        {"replies between keys", "x\x1b[?1u\x1b[?62;c" "y", {ch('x'), ch('y')}},
        {"mouse report", "\x1b[<0;12;5M", {}},

        // Malformed and unknown: dropped whole, what follows survives.
        {"unknown final", "\x1b[1;5x" "a", {ch('a')}},
        {"paste brackets", "\x1b[200~" "1\x1b[201~", {ch('1')}},
        {"cursor report is no key", "\x1b[5;12R", {}},
        {"intermediate byte", "\x1b[1 q" "a", {ch('a')}},
        {"too many fields", "\x1b[1;2;3;4;5;6;7;8;9~" "a", {ch('a')}},
        {"overlong CSI", "\x1b[" + std::string(200, '1') + "~z", {ch('z')}},
        {"overlong CSI of separators", "\x1b[" + std::string(100, ';') + "A" "z", {ch('z')}},
        {"control byte inside CSI", "\x1b[1\rq", {ch(13), ch('q')}},
        {"esc inside CSI", "\x1b[1;\x1b[A", {ext(72)}},
        {"text byte inside CSI", "\x1b[1ф", {ch(0xE4)}},
        {"unknown SS3", "\x1bOz" "a", {ch('a')}},
        {"broken utf-8", "\xc3(\xff\xfe", {ch('(')}},
        {"overlong utf-8", "\xe0\x80\xaf\xc0\xaf", {}},
        {"utf-8 surrogate", "\xed\xa0\x80", {}},
        {"lone continuation bytes", "\x80\xbf" "a", {ch('a')}},
    };
    return table;
}

Keys decodeWhole(const std::string& bytes) {
    KeyDecoder decoder;
    Keys keys;
    decoder.feed(bytes, keys);
    decoder.flush(keys);
    EXPECT_FALSE(decoder.pending());
    return keys;
}

Keys decodeByteByByte(const std::string& bytes) {
    KeyDecoder decoder;
    Keys keys;
    for (char c : bytes) decoder.feed(std::string_view(&c, 1), keys);
    decoder.flush(keys);
    EXPECT_FALSE(decoder.pending());
    return keys;
}

TEST(KeyDecoder, EveryRowGivesItsKeys) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(decodeWhole(row.bytes), row.keys);
    }
}

TEST(KeyDecoder, SplitSequencesGiveTheSameKeys) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(decodeByteByByte(row.bytes), row.keys);
    }
}

// Rows that need no timeout, typed one after another with no pause, must
// not leak state into each other.
TEST(KeyDecoder, BackToBackRowsKeepTheirKeys) {
    std::string stream;
    Keys expected;
    for (const Row& row : rows()) {
        KeyDecoder probe;
        Keys ignored;
        probe.feed(row.bytes, ignored);
        if (probe.pending()) continue;
        stream += row.bytes;
        expected.insert(expected.end(), row.keys.begin(), row.keys.end());
    }
    KeyDecoder decoder;
    Keys keys;
    decoder.feed(stream, keys);
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(keys, expected);
}

// The same bytes are different keys from different sources.
TEST(KeyDecoder, TheSourceTellsWhatSomeBytesMean) {
    struct Case {
        const char* what;
        std::string bytes;
        Keys terminal, kitty, stream;
    };
    const std::vector<Case> cases = {
        // kitty's F1 to F4 are st's Delete and the rest of the legacy forms.
        {"esc [ P", "\x1b[P", {ext(83)}, {ext(59)}, {ext(83)}},
        {"kitty F1 F3", "\x1b[P\x1b[13~", {ext(83), ext(61)}, {ext(59), ext(61)}, {ext(83), ext(61)}},
        {"modified F1 everywhere", "\x1b[1;5P", {ext(94)}, {ext(94)}, {ext(94)}},
        // From a pipe a line feed ends a line too, and CR LF is one Enter.
        {"line feed", "\n", {ch(13)}, {ch(13)}, {ch(13)}},
        {"CR LF", "\r\n", {ch(13), ch(13)}, {ch(13), ch(13)}, {ch(13)}},
        {"LF LF CR, CR LF, CR", "\n\n\r\r\n\r", Keys(6, ch(13)), Keys(6, ch(13)), Keys(5, ch(13))},
        {"digits between", "1\r\n2\n3\r", {ch('1'), ch(13), ch(13), ch('2'), ch(13), ch('3'), ch(13)},
         {ch('1'), ch(13), ch(13), ch('2'), ch(13), ch('3'), ch(13)}, {ch('1'), ch(13), ch('2'), ch(13), ch('3'), ch(13)}},
        {"esc then line feed", "\x1b\n", {ext(28)}, {ext(28)}, {kEsc, ch(13)}},
        {"esc before a letter", "\x1b" "a", {ext(30)}, {ext(30)}, {kEsc, ch('a')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [input, expected] :
             {std::pair{KeyInput::Terminal, c.terminal}, std::pair{KeyInput::KittyTerminal, c.kitty},
              std::pair{KeyInput::Stream, c.stream}}) {
            KeyDecoder decoder;
            decoder.setInput(input);
            Keys keys;
            decoder.feed(c.bytes, keys);
            decoder.flush(keys);
            EXPECT_EQ(keys, expected) << "source " << static_cast<int>(input);
        }
    }
}

// What waits for the timeout, and what the timeout makes of it.
TEST(KeyDecoder, FlushResolvesWhatIsPending) {
    struct Case {
        const char* what;
        std::string bytes;
        Keys beforeFlush;
        Keys afterFlush;
    };
    const std::vector<Case> cases = {
        {"lone esc", "\x1b", {}, {kEsc}},
        {"esc after a key", "a\x1b", {ch('a')}, {kEsc}},
        {"esc esc", "\x1b\x1b", {}, {kEsc, kEsc}},
        {"esc esc esc", "\x1b\x1b\x1b", {kEsc}, {kEsc, kEsc}},
        {"esc [", "\x1b[", {}, {ext(26)}},
        {"esc O", "\x1bO", {}, {ext(24)}},
        {"rxvt alt prefix then [", "\x1b\x1b[", {}, {kEsc, ext(26)}},
        {"partial CSI", "\x1b[1;5", {}, {}},
        {"partial SS3 with modifier", "\x1bO5", {}, {}},
        {"partial kitty report", "\x1b[99;5", {}, {}},
        {"half a cyrillic letter", "\xd0", {}, {}},
        {"alt with half a letter", "\x1b\xd1", {}, {}},
        {"overlong CSI still open", "\x1b[" + std::string(300, '7'), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyDecoder decoder;
        Keys keys;
        decoder.feed(c.bytes, keys);
        EXPECT_EQ(keys, c.beforeFlush);
        EXPECT_TRUE(decoder.pending());
        keys.clear();
        decoder.flush(keys);
        EXPECT_EQ(keys, c.afterFlush);
        EXPECT_FALSE(decoder.pending());
        // Afterwards the decoder starts afresh: the rest of an overlong
        // sequence or a sequence's tail is read as typed keys.
        keys.clear();
        decoder.feed("\x1b[Ab", keys);
        EXPECT_EQ(keys, (Keys{ext(72), ch('b')}));
    }
}

TEST(KeyDecoder, PendingOnlyWhileASequenceIsOpen) {
    KeyDecoder decoder;
    Keys keys;
    EXPECT_FALSE(decoder.pending());
    decoder.feed("\x1b[1;", keys);
    EXPECT_TRUE(decoder.pending());
    decoder.feed("5", keys);
    EXPECT_TRUE(decoder.pending());
    EXPECT_TRUE(keys.empty());
    decoder.feed("D", keys);
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(keys, Keys{ext(115)});
}

// An Esc the timeout has already resolved is not the start of what follows.
TEST(KeyDecoder, EscBeforeTheTimeoutJoinsTheSequenceAfterItDoesNot) {
    KeyDecoder decoder;
    Keys keys;
    decoder.feed("\x1b", keys);
    decoder.flush(keys);
    decoder.feed("\x1b[A", keys);
    EXPECT_EQ(keys, (Keys{kEsc, ext(72)}));

    keys.clear();
    decoder.feed("\x1b", keys);
    decoder.feed("\x1b[A", keys);  // no timeout between: rxvt's Alt+Up
    EXPECT_EQ(keys, Keys{ext(152)});
}

}  // namespace
}  // namespace shuntcalc
