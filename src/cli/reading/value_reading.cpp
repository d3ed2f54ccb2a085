/*
 * Reads a number or checks a material code, and words the refusal when either fails. An empty or
 * absent problem text means success, so a caller tests that before using the value, which is 0
 * after a refusal. Quoted input goes through printable, which escapes and shortens it.
 */
#include "cli/reading/value_reading.h"

#include "base/params.h"
#include "cli/reading/text_helpers.h"
#include "console/numbers/number_reader.h"

namespace shuntcalc::cli {

ValueReading readValue(std::string_view text, const std::string& what) {
    const NumberReading reading = readNumber(text);
    // Ok without a digit goes on to the switch and is refused there.
    if (reading.status == NumberStatus::Ok && reading.anyDigit) return {reading.value, {}};
    const std::string quoted = "'" + printable(text) + "'";
    switch (reading.status) {
    case NumberStatus::Ok: return {0.0f, what + ": " + quoted + " is not a number: it has no digit"};
    case NumberStatus::Invalid: return {0.0f, what + ": " + quoted + " is not a number (Redo from start)"};
    case NumberStatus::Overflow:
        // The number reader's own error, as the prompt names it.
        return {0.0f, what + ": " + quoted + " is " + std::string(kBeyondSingleRangeWords) + " (Overflow)"};
    case NumberStatus::TypeMismatch:
        return {0.0f, what + ": " + quoted + " does not fit its type mark (Type mismatch)"};
    }
    return {0.0f, what + ": " + quoted + " cannot be read"};
}

std::optional<std::string> materialProblem(std::string_view code, Naming naming) {
    if (findAnyMaterial(code) != nullptr) return std::nullopt;
    const std::string what = naming == Naming::Option ? "-m/--material" : std::string(kMaterialName);
    std::string codes;
    for (std::size_t i = 0; i < kMaterials.size(); ++i) {
        codes += kMaterials[i].code;
        // With three codes a, b and c, i = 0 adds a comma, i = 1 adds " or " and i = 2 nothing:
        // "a, b or c".
        codes += i + 2 < kMaterials.size() ? ", " : i + 1 < kMaterials.size() ? " or " : "";
    }
    return what + ": unknown material '" + printable(code) + "' (" + codes + ", in lower case)";
}

}  // namespace shuntcalc::cli
