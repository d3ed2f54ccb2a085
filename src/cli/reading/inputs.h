#pragma once
// What a user can give the command line or a batch row: the numbers under
// their English names and the program's own two-letter codes, and the
// material. Every number is a single, read by the prompt's own number reader.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace shuntcalc::cli {

enum class Input : std::size_t {
    Resistance,
    Current,
    Overheating,
    Thickness,
    Diameter,
    Width,
    Resistivity,
    Tempco,
    Density,
};
inline constexpr std::size_t kNumberInputs = 9;

struct InputName {
    Input input;
    std::string_view name;  // long option and column name, "resistance"
    std::string_view code;  // the menu's two-letter code, "rh"; empty when it has none
};

// In the order of Input.
extern const std::array<InputName, kNumberInputs> kInputNames;

const InputName& nameOf(Input input);

// The material is not a number; it goes by its long name only (and -m).
inline constexpr std::string_view kMaterialName = "material";

struct Inputs {
    std::array<std::optional<float>, kNumberInputs> numbers;
    std::optional<std::string> material;  // a code of the material table

    std::optional<float>& operator[](Input input) { return numbers[static_cast<std::size_t>(input)]; }
    const std::optional<float>& operator[](Input input) const { return numbers[static_cast<std::size_t>(input)]; }
    bool has(Input input) const { return (*this)[input].has_value(); }
};

// How a problem names an input: as the option ("--diameter") on the command
// line, as the column ("diameter") in a batch row.
enum class Naming { Option, Column };
std::string label(Input input, Naming naming);
std::string materialLabel(Naming naming);

// A row of a batch on top of the options: what the row gives wins, and an
// option that would conflict with something the row gives is left out for
// that row (a row with a diameter drops the overheating, the thickness and
// the width of the options, and so on).
Inputs overlay(const Inputs& options, const Inputs& row);

}  // namespace shuntcalc::cli
