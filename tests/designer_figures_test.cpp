// The power, the voltage drop, the current density and the mass against an
// exact model: MPFR works each operation out exactly and rounds it to the
// 64-bit significand of the extended format, nearest with ties to even, as
// the program's arithmetic must; the last result is rounded once to single.
// The bits must agree on random singles over the whole single range, and a
// result beyond the single range, or a division by 0, must be a fault. The
// same model then checks the figures the command line writes, formed from
// the fields its calculation stored.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "base/bit_cast.h"
#include "base/fault.h"
#include "base/params.h"
#include "cli/calculating/calculation.h"
#include "compute/round3.h"
#include "compute/shown_figures.h"

#if SHUNTCALC_HAVE_MPFR
#include <mpfr.h>
#endif

namespace shuntcalc {
namespace {

#if SHUNTCALC_HAVE_MPFR

std::uint32_t bitsOf(float value) { return bitCast<std::uint32_t>(value); }

// An MPFR number of 64 bits' precision; the exponent range of MPFR is far
// wider than any product of a few singles needs.
class Exact {
public:
    Exact() { mpfr_init2(value_, 64); }
    explicit Exact(float single) : Exact() { mpfr_set_flt(value_, single, MPFR_RNDN); }
    ~Exact() { mpfr_clear(value_); }
    Exact(const Exact& other) : Exact() { mpfr_set(value_, other.value_, MPFR_RNDN); }
    Exact& operator=(const Exact& other) {
        mpfr_set(value_, other.value_, MPFR_RNDN);
        return *this;
    }

    friend Exact operator*(const Exact& a, const Exact& b) {
        Exact r;
        mpfr_mul(r.value_, a.value_, b.value_, MPFR_RNDN);
        return r;
    }
    friend Exact operator/(const Exact& a, const Exact& b) {
        Exact r;
        mpfr_div(r.value_, a.value_, b.value_, MPFR_RNDN);
        return r;
    }
    bool isZero() const { return mpfr_zero_p(value_) != 0; }
    // Rounded once to single, nearest with ties to even, subnormals
    // included; none when it leaves the single range.
    std::optional<float> single() const {
        const float result = mpfr_get_flt(value_, MPFR_RNDN);
        if (std::isinf(result)) return std::nullopt;
        return result;
    }

private:
    mpfr_t value_;
};

// What each figure must be; none where the program must fault.
std::optional<float> modelPower(float ih, float rh) { return (Exact(ih) * Exact(ih) * Exact(rh)).single(); }
std::optional<float> modelDrop(float ih, float rh) { return (Exact(ih) * Exact(rh) * Exact(1000.0f)).single(); }
std::optional<float> modelCurrentDensity(float ih, float ss) {
    if (Exact(ss).isZero()) return std::nullopt;
    return (Exact(ih) / Exact(ss)).single();
}
std::optional<float> modelMass(float density, float ss, float lh) {
    return (Exact(density) * Exact(ss) * Exact(lh) / Exact(1000.0f)).single();
}

// A single of any sign and binade, subnormals and zeros now and then; or,
// for half the draws, one of ordinary size, where most results are finite.
float drawSingle(std::mt19937_64& random) {
    const std::uint64_t draw = random();
    const auto sign = static_cast<std::uint32_t>(draw & 1) << 31;
    const auto fraction = static_cast<std::uint32_t>(draw >> 8) & 0x7FFFFF;
    std::uint32_t field = 0;
    switch ((draw >> 1) & 7) {
    case 0: field = 0; break;                                             // subnormal or zero
    case 1: field = static_cast<std::uint32_t>((draw >> 40) % 255); break;  // any finite binade
    case 2: field = 254; break;                                           // the largest binade
    default: field = 127 - 20 + static_cast<std::uint32_t>((draw >> 40) % 41); break;  // 1E-6 to 1E+6
    }
    if (field == 0 && ((draw >> 4) & 1) != 0) return bitCast<float>(sign);  // a zero
    return bitCast<float>(sign | field << 23 | fraction);
}

struct FigureCase {
    FigureId id;
    const char* name;
};

constexpr FigureCase kFigures[] = {
    {FigureId::Power, "power"},
    {FigureId::VoltageDrop, "voltage drop"},
    {FigureId::CurrentDensity, "current density"},
    {FigureId::Mass, "mass"},
};

std::optional<float> model(FigureId id, const ParamSet& p, float density) {
    switch (id) {
    case FigureId::Power: return modelPower(p.ih, p.rh);
    case FigureId::VoltageDrop: return modelDrop(p.ih, p.rh);
    case FigureId::CurrentDensity: return modelCurrentDensity(p.ih, p.ss);
    case FigureId::Mass: return modelMass(density, p.ss, p.lh);
    default: return std::nullopt;
    }
}

std::string describe(const ParamSet& p, float density) {
    char text[200];
    std::snprintf(text, sizeof text, "ih %a, rh %a, ss %a, lh %a, density %a", static_cast<double>(p.ih),
                  static_cast<double>(p.rh), static_cast<double>(p.ss), static_cast<double>(p.lh),
                  static_cast<double>(density));
    return text;
}

TEST(DesignerFigures, EveryBitAgreesWithTheExactModelOnRandomSingles) {
    std::mt19937_64 random(18);
    int finite = 0;
    int faults = 0;
    for (int draw = 0; draw < 200000; ++draw) {
        ParamSet p;
        p.ih = drawSingle(random);
        p.rh = drawSingle(random);
        p.ss = drawSingle(random);
        p.lh = drawSingle(random);
        const float density = drawSingle(random);
        for (const FigureCase& figure : kFigures) {
            const std::optional<float> want = model(figure.id, p, density);
            if (!want) {
                EXPECT_THROW(formedValue(figure.id, {p, density}), Fault) << figure.name << ": " << describe(p, density);
                ++faults;
                continue;
            }
            float got = 0.0f;
            try {
                got = formedValue(figure.id, {p, density});
            } catch (const Fault& fault) {
                ADD_FAILURE() << figure.name << " faulted (" << fault.number() << ") for " << describe(p, density);
                continue;
            }
            ++finite;
            ASSERT_EQ(bitsOf(got), bitsOf(*want)) << figure.name << ": " << describe(p, density);
            // What is held for the figure is what was formed.
            ASSERT_EQ(bitsOf(storedValue(figure.id, {p, density})), bitsOf(*want)) << figure.name;
        }
    }
    // The draws must reach both sides of the single range's edges.
    EXPECT_GT(finite, 400000);
    EXPECT_GT(faults, 10000);
}

// Figures one can work out by hand, and the faults of each: a result beyond
// the single range is an overflow (6), a cross-section of 0 a division by
// zero (11), or with no current either 0 / 0, which faults as an overflow.
TEST(DesignerFigures, HandWorkedFiguresAndFaults) {
    struct Row {
        const char* name;
        FigureId id;
        float ih, rh, ss, lh, density;
        std::optional<float> want;  // none: a fault
        int fault;
    };
    const Row rows[] = {
        {"0.001 ohm at 10 A sheds 0.1 W", FigureId::Power, 10.0f, 0.001f, 1.0f, 1.0f, 0.0f, 0.1f, 0},
        {"and drops 10 mV", FigureId::VoltageDrop, 10.0f, 0.001f, 1.0f, 1.0f, 0.0f, 10.0f, 0},
        {"2 A through 0.5 ohm", FigureId::Power, 2.0f, 0.5f, 1.0f, 1.0f, 0.0f, 2.0f, 0},
        {"2 A through 0.5 ohm drops 1 V", FigureId::VoltageDrop, 2.0f, 0.5f, 1.0f, 1.0f, 0.0f, 1000.0f, 0},
        {"3 A in 1.5 mm2", FigureId::CurrentDensity, 3.0f, 1.0f, 1.5f, 1.0f, 0.0f, 2.0f, 0},
        {"1 mm2 by 1 m of copper", FigureId::Mass, 1.0f, 1.0f, 1.0f, 1000.0f, 8.96f, 8.96f, 0},
        {"a negative current heats all the same", FigureId::Power, -10.0f, 0.001f, 1.0f, 1.0f, 0.0f, 0.1f, 0},
        {"power beyond the single range", FigureId::Power, 1e20f, 1.0f, 1.0f, 1.0f, 0.0f, std::nullopt, kOverflow},
        {"drop beyond the single range", FigureId::VoltageDrop, 1e36f, 1.0f, 1.0f, 1.0f, 0.0f, std::nullopt, kOverflow},
        {"no cross-section", FigureId::CurrentDensity, 10.0f, 1.0f, 0.0f, 1.0f, 0.0f, std::nullopt, kDivisionByZero},
        {"no cross-section, no current", FigureId::CurrentDensity, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, std::nullopt, kOverflow},
        {"a cross-section too thin", FigureId::CurrentDensity, 1e30f, 1.0f, 1e-30f, 1.0f, 0.0f, std::nullopt, kOverflow},
        {"mass beyond the single range", FigureId::Mass, 1.0f, 1.0f, 1e30f, 1e30f, 8.96f, std::nullopt, kOverflow},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ParamSet p;
        p.ih = row.ih;
        p.rh = row.rh;
        p.ss = row.ss;
        p.lh = row.lh;
        const std::optional<float> model = shuntcalc::model(row.id, p, row.density);
        if (row.want) {
            ASSERT_TRUE(model.has_value());
            EXPECT_EQ(bitsOf(*model), bitsOf(*row.want)) << "the model";
            EXPECT_EQ(bitsOf(formedValue(row.id, {p, row.density})), bitsOf(*row.want));
            continue;
        }
        EXPECT_FALSE(model.has_value()) << "the model";
        try {
            formedValue(row.id, {p, row.density});
            ADD_FAILURE() << "no fault";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.number(), row.fault);
        }
    }
}

struct MaterialCase {
    const char* code;  // none: a resistivity of one's own
    std::optional<float> density;
};

// The command line's calculation on random designs: each figure it writes is
// the model's of the singles it stored, shown as round3 shows it, and the
// mass comes with a density alone.
TEST(DesignerFigures, TheCalculationWritesTheModelsFiguresOfItsStoredSingles) {
    const MaterialCase materials[] = {
        {"cu", 8.96f}, {"al", 2.70f}, {"ni", 8.4f}, {"manganin", 8.4f}, {"constantan", 8.9f},
        {nullptr, std::nullopt}, {nullptr, 7.1f},
    };
    std::mt19937_64 random(75);
    std::uniform_real_distribution<double> decades(-5.0, 3.0);
    for (int draw = 0; draw < 3000; ++draw) {
        const MaterialCase& material = materials[draw % std::size(materials)];
        cli::Inputs in;
        in[cli::Input::Resistance] = static_cast<float>(std::pow(10.0, decades(random)));
        in[cli::Input::Current] = static_cast<float>(std::pow(10.0, decades(random) + 2.0));
        in[cli::Input::Overheating] = static_cast<float>(10 + random() % 200);
        if (draw % 3 == 1) in[cli::Input::Thickness] = static_cast<float>(std::pow(10.0, decades(random) / 4.0));
        if (material.code != nullptr) {
            in.material = material.code;
        } else {
            in[cli::Input::Resistivity] = 0.05f;
            if (material.density) in[cli::Input::Density] = *material.density;
        }
        cli::Sizing sizing;
        try {
            sizing = cli::calculate(in);
        } catch (const cli::CalculationError&) {
            continue;  // a design the screen cannot show either
        }
        const ParamSet& p = sizing.params;
        ASSERT_EQ(sizing.density, material.density);
        for (const FigureCase& figure : kFigures) {
            const cli::Figure* written = cli::findFigure(sizing, figureRow(figure.id).key);
            if (figure.id == FigureId::Mass && !material.density) {
                EXPECT_EQ(written, nullptr) << "a mass without a density";
                continue;
            }
            ASSERT_NE(written, nullptr) << figure.name;
            const std::optional<float> want = model(figure.id, p, material.density.value_or(0.0f));
            ASSERT_TRUE(want.has_value()) << figure.name << ": " << describe(p, material.density.value_or(0.0f));
            EXPECT_EQ(bitsOf(written->value), bitsOf(*want)) << figure.name;
            EXPECT_EQ(bitsOf(written->shown), bitsOf(round3(*want))) << figure.name;
        }
    }
}

#else

TEST(DesignerFigures, EveryBitAgreesWithTheExactModelOnRandomSingles) {
    GTEST_SKIP() << "MPFR (libmpfr-dev) was not found when this folder was configured";
}

#endif

}  // namespace
}  // namespace shuntcalc
