#include "base/params.h"

namespace shuntcalc {

// The values are the single-precision literals of the decimals engineers
// quote for these materials; the tests pin their bit patterns, so a change
// of a digit cannot slip through unnoticed. The densities serve only the
// command line's mass; solder's is that of a tin-lead solder, about 8.5.
//
// The two shunt alloys: resistivity and temperature coefficient as the
// Great Soviet Encyclopedia (3rd edition, articles "Manganin" and
// "Constantan") gives them: manganin 0.47 microhm*m at 20 degrees C and
// 2E-6 per degree after its stabilising anneal, constantan (39-41 % nickel,
// 1-2 % manganese) about 0.48 microhm*m and about 2E-6 per degree after the
// same anneal; 0.47 and 0.48 ohm*mm2/m, 0.0002 %/degree C. Those articles
// give no density: 8.4 and 8.9 g/cm3 are the densities of the grades
// MNMts3-12 (manganin) and MNMts40-1.5 (constantan) of GOST 492 in the
// grade tables of the aloro.net materials reference.
const std::array<Material, 7> kMaterials = {{
    {"cu", " Медь:", 0.0175f, 0.4f, 8.96f, "copper"},
    {"al", " Алюминий:", 0.028f, 0.49f, 2.70f, "aluminium"},
    {"st", " Сталь:", 0.098f, 0.62f, 7.85f, "steel"},
    // the p in the label is a Latin p
    {"ni", " Нихpом:", 1.05f, 0.015f, 8.4f, "nichrome"},
    // the p in the label is a Latin p; solder shares copper's coefficient
    {"pr", " Пpипой:", 0.15f, 0.4f, 8.5f, "solder"},
    // not on the menu: no screen ever shows these labels
    {"manganin", " Манганин:", 0.47f, 0.0002f, 8.4f, "manganin"},
    {"constantan", " Константан:", 0.48f, 0.0002f, 8.9f, "constantan"},
}};

const std::span<const Material, 5> kMenuMaterials(kMaterials.data(), 5);

const Material* findMaterial(std::string_view code) {
    for (const Material& row : kMenuMaterials) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

const Material* findAnyMaterial(std::string_view code) {
    for (const Material& row : kMaterials) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

void applyMaterial(ParamSet& p, const Material& row) {
    p.ro = row.ro;
    p.tc = row.tc;
}

void selectMaterial(ParamSet& p, std::string_view code) {
    if (const Material* row = findMaterial(code)) applyMaterial(p, *row);
}

}  // namespace shuntcalc
