#include "cli/value_reading.h"

#include "console/numbers/number_reader.h"
#include "base/params.h"

namespace shuntcalc::cli {

namespace {

constexpr std::size_t kQuotedLength = 40;

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string printable(std::string_view text) {
    std::string out;
    for (char c : text) out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    if (out.size() <= kQuotedLength) return out;
    std::size_t cut = kQuotedLength;
    while (cut > 0 && isContinuationByte(out[cut])) --cut;  // never inside a UTF-8 character
    out.resize(cut);
    return out + "...";
}

ValueReading readValue(std::string_view text, const std::string& what) {
    const NumberReading reading = readNumber(text);
    if (reading.status == NumberStatus::Ok) return {reading.value, {}};
    const std::string quoted = "'" + printable(text) + "'";
    switch (reading.status) {
    case NumberStatus::Ok: break;
    case NumberStatus::Invalid: return {0.0f, what + ": " + quoted + " is not a number (Redo from start)"};
    case NumberStatus::Overflow:
        return {0.0f, what + ": " + quoted + " is beyond the single-precision range, about 3.4E+38 (Overflow)"};
    case NumberStatus::TypeMismatch:
        return {0.0f, what + ": " + quoted + " does not fit its type mark (Type mismatch)"};
    }
    return {0.0f, what + ": " + quoted + " cannot be read"};
}

std::optional<std::string> materialProblem(std::string_view code, Naming naming) {
    if (findMaterial(code) != nullptr) return std::nullopt;
    const std::string what = naming == Naming::Option ? "-m/--material" : std::string(kMaterialName);
    return what + ": unknown material '" + printable(code) + "' (cu, al, st, ni or pr, in lower case)";
}

}  // namespace shuntcalc::cli
