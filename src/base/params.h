#pragma once
// The parameter set every calculation reads and writes, and the built-in
// materials. The interactive program keeps its one set with its screens;
// the command line and the page make a set of their own per calculation.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shuntcalc {

struct ParamSet {
    float rh = 0.0f;  // resistance of the shunt, ohm
    float ih = 0.0f;  // design current, A
    float th = 0.0f;  // overheating above the surroundings, degree C
    float dh = 0.0f;  // diameter of a round wire, mm
    float hh = 0.0f;  // strip thickness, mm; 0 (either sign) means round wire
    float wh = 0.0f;  // strip width, mm
    float lh = 0.0f;  // conductor length, mm
    float ro = 0.0f;  // resistivity, ohm*mm2/m
    float ss = 0.0f;  // cross-section, mm2
    float sp = 0.0f;  // cooling (lateral) surface, mm2
    float tc = 0.0f;  // temperature coefficient, percent per degree C
    float wr = 0.0f;  // strip width over thickness
    std::string materialCode;  // code-page-866 bytes as the keyboard returned them
    std::string lastCode;
    std::string startCode;
};

struct Material {
    std::string_view code;   // "cu", "al", ...
    std::string_view label;  // results-screen label, UTF-8
    float ro;
    float tc;
    float density;           // g/cm3, for the command line's mass
    std::string_view name;   // in English, for the command line's lists
};

// Every material the program knows: the menu's five first, in the order of
// their lookup, then the shunt alloys that only the command line offers.
extern const std::array<Material, 7> kMaterials;
// The menu's five, the interactive program's material table: it knows no others.
extern const std::span<const Material, 5> kMenuMaterials;

// The menu's row whose code equals the text exactly (bytes and length), or none.
const Material* findMaterial(std::string_view code);
// The same over every material, the shunt alloys too: the command line's lookup.
const Material* findAnyMaterial(std::string_view code);
// ro and tc of the parameter set take the row's values.
void applyMaterial(ParamSet& p, const Material& row);
// On a match ro and tc of `p` take the menu row's values; otherwise nothing changes.
void selectMaterial(ParamSet& p, std::string_view code);

}  // namespace shuntcalc
