#include "base/params.h"

#include <cstdint>

#include "base/bit_cast.h"

namespace shuntcalc {

// Static storage: every number starts as +0.0 and every code text empty.
ParamSet params;

// The values are the single-precision literals of the decimals engineers
// quote for these materials; the bit patterns below pin them, so a change of
// a digit cannot slip through unnoticed.
const std::array<Material, 5> kMaterialTable = {{
    {"cu", " Медь:", 0.0175f, 0.4f},
    {"al", " Алюминий:", 0.028f, 0.49f},
    {"st", " Сталь:", 0.098f, 0.62f},
    // the p in the label is a Latin p
    {"ni", " Нихpом:", 1.05f, 0.015f},
    // the p in the label is a Latin p; solder shares copper's coefficient
    {"pr", " Пpипой:", 0.15f, 0.4f},
}};

namespace {

constexpr std::uint32_t bitsOf(float value) { return bitCast<std::uint32_t>(value); }

static_assert(bitsOf(0.0175f) == 0x3C8F5C29 && bitsOf(0.4f) == 0x3ECCCCCD);
static_assert(bitsOf(0.028f) == 0x3CE56042 && bitsOf(0.49f) == 0x3EFAE148);
static_assert(bitsOf(0.098f) == 0x3DC8B439 && bitsOf(0.62f) == 0x3F1EB852);
static_assert(bitsOf(1.05f) == 0x3F866666 && bitsOf(0.015f) == 0x3C75C28F);
static_assert(bitsOf(0.15f) == 0x3E19999A);

}  // namespace

const Material* findMaterial(std::string_view code) {
    for (const Material& row : kMaterialTable) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

void applyMaterial(ParamSet& p, const Material& row) {
    p.ro = row.ro;
    p.tc = row.tc;
}

void selectMaterial(std::string_view code) {
    if (const Material* row = findMaterial(code)) applyMaterial(params, *row);
}

}  // namespace shuntcalc
