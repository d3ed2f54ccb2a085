#pragma once
// Text helpers of the command line: trimming, case, splitting, and input
// quoted safely in a message.

#include <string>
#include <string_view>
#include <vector>

namespace shuntcalc::cli {

// Without the blanks and tabs around it.
std::string_view trimmed(std::string_view text);
// With its ASCII letters in lower case: option and column names match
// whatever the case they are written in.
std::string lowered(std::string_view text);
// The parts between the separators, empty ones too: "5,,10" is three.
std::vector<std::string_view> split(std::string_view text, char separator);
// Whether a character is one of the invisible format characters that can
// change how the text around it reads: the bidirectional formatting
// characters of Unicode's Bidirectional Algorithm (UAX #9, section 2: the
// embeddings, overrides and isolates, their terminators, LRM, RLM and ALM)
// and the other characters of general category Cf in UnicodeData.txt that
// show nothing (zero-width spaces and joiners, the word joiner and the
// invisible operators, the BOM, the soft hyphen, the Mongolian vowel
// separator, the deprecated format controls, the interlinear annotation
// controls, the tag characters). The Cf characters that show a glyph of
// their own (the Arabic number signs, for one) are not among them.
bool isInvisibleFormat(char32_t c);
// Input quoted in a message, with its control characters, invisible format
// characters, bytes that are no UTF-8 and backslashes escaped as backslash
// sequences (\033, \r, \\; the bytes of U+202E as \342\200\256).
std::string escaped(std::string_view text);
// A value quoted in a message: escaped, and cut short when long, so that a
// message stays a line.
std::string printable(std::string_view text);

}  // namespace shuntcalc::cli
