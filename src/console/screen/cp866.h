#pragma once
// Code page 866 and Unicode, both ways, through one 256-entry table that
// also gives the control codes 1..31 their PC glyphs (☺ ♥ ► ← ...).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shuntcalc {

char32_t cp866ToUnicode(std::uint8_t byte);
std::optional<std::uint8_t> unicodeToCp866(char32_t codepoint);

// UTF-8 text (the program's literals) to code-page-866 bytes. A character the
// code page cannot hold becomes '?'.
std::string cp866(std::string_view utf8);
// One code point appended to a string as UTF-8.
void appendUtf8(std::string& out, char32_t codepoint);
std::string utf8Of(char32_t codepoint);
// Code-page-866 bytes to UTF-8, every byte as its glyph.
std::string utf8FromCp866(std::string_view bytes);

}  // namespace shuntcalc
