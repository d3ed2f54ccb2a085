#include "compute/sizing.h"

#include <cstdint>
#include <utility>

#include "base/bit_cast.h"
#include "compute/faulting_arithmetic.h"
#include "base/params.h"

namespace shuntcalc {
namespace {

// pi enters as the single of the decimal 3.141593, one ulp above the single
// nearest to pi; the last digits of every round-wire result depend on it.
constexpr float kPi = 3.141593f;
// Heat-transfer coefficient of a bare conductor in still air, W/(mm2*degree C).
constexpr float kHeatTransfer = 2e-5f;
// The cube root is a power with the single nearest to 1/3, a little above it.
constexpr float kOneThird = 0.333333343f;

static_assert(bitCast<std::uint32_t>(kPi) == 0x40490FDC);
static_assert(bitCast<std::uint32_t>(kHeatTransfer) == 0x37A7C5AC);
static_assert(bitCast<std::uint32_t>(kOneThird) == 0x3EAAAAAB);

// Lifts a stored single into the extended format, exactly; the formulas
// below start from it so that every operation runs in extended precision.
constexpr Extended ext(float value) { return value; }

// One calculation under way: the fields it reads and writes, and the step
// it has reached.
struct Sizer {
    ParamSet p;
    SizingProgress progress;

    // Marks the step whose value the next statement forms and stores: should
    // that statement fault, this is the step that did.
    void step(SizingStep next) { progress.step = next; }

    void sizeForDiameter();
    void sizeForWidth();
    void designRoundWire();
    void designStrip();
};

// The user gave a wire diameter: the round wire follows from it, and so does
// the overheating it reaches.
void Sizer::sizeForDiameter() {
    p.hh = storeSingle(0.0f);  // cannot fault
    step(SizingStep::CrossSection);
    p.ss = storeSingle(divide((ext(kPi) * p.dh) * p.dh, 4.0f));
    step(SizingStep::Length);
    p.lh = storeSingle(divide((ext(p.rh) * p.ss) * 1000.0f, p.ro));
    step(SizingStep::Surface);
    p.sp = storeSingle((ext(kPi) * p.dh) * p.lh);
    step(SizingStep::Overheating);
    p.th = storeSingle((divide(p.ih, ext(kHeatTransfer) * p.sp) * p.ih) * p.rh);
}

// The user gave a strip width for the thickness hh.
void Sizer::sizeForWidth() {
    step(SizingStep::CrossSection);
    p.ss = storeSingle(ext(p.wh) * p.hh);
    step(SizingStep::Length);
    p.lh = storeSingle(divide((ext(p.rh) * p.ss) * 1000.0f, p.ro));
    step(SizingStep::Surface);
    p.sp = storeSingle(((ext(p.wh) + p.hh) * 2.0f) * p.lh);
    step(SizingStep::Overheating);
    p.th = storeSingle((divide(p.ih, ext(kHeatTransfer) * p.sp) * p.ih) * p.rh);
    step(SizingStep::WidthRatio);
    p.wr = storeSingle(divide(p.wh, p.hh));
}

// Round wire whose diameter makes it reach exactly the overheating th:
// d^3 = (2 I / pi)^2 * ro / (k * dT * 1000). Both powers stay in extended
// precision; only the diameter is rounded.
void Sizer::designRoundWire() {
    step(SizingStep::Diameter);
    const Extended squared = power(divide(ext(2.0f) * p.ih, kPi), 2.0f);
    p.dh = storeSingle(power(divide(squared, (ext(kHeatTransfer) * p.th) * 1000.0f) * p.ro, kOneThird));
    step(SizingStep::CrossSection);
    p.ss = storeSingle(divide((ext(kPi) * p.dh) * p.dh, 4.0f));
    step(SizingStep::Surface);
    p.sp = storeSingle((divide(p.rh, ext(kHeatTransfer) * p.th) * p.ih) * p.ih);
    step(SizingStep::Length);
    p.lh = storeSingle(divide(p.sp, ext(p.dh) * kPi));
}

// Strip of thickness hh whose width makes it reach exactly the overheating
// th: with w = r * h, r * (r + 1) = ro * I^2 / (h^3 * k * dT * 2000).
void Sizer::designStrip() {
    step(SizingStep::WidthRatio);
    const float ratioTerm = detail::stripRatioTerm(p);
    p.wr = detail::stripWidthRatio(ratioTerm);
    step(SizingStep::Width);
    p.wh = storeSingle(ext(p.hh) * p.wr);
    step(SizingStep::CrossSection);
    p.ss = storeSingle(ext(p.wh) * p.hh);
    step(SizingStep::Surface);
    p.sp = storeSingle((divide(p.rh, ext(p.th) * kHeatTransfer) * p.ih) * p.ih);
    // The length follows from the cooling surface and the perimeter; it
    // matches the resistance law only up to rounding.
    step(SizingStep::Length);
    p.lh = storeSingle(divide(p.sp, (ext(p.wh) + p.hh) * 2.0f));
}

}  // namespace

namespace detail {

float stripRatioTerm(const ParamSet& p) {
    // The whole denominator h^3 * k * dT * 2000 divides ro; only then is the
    // quotient multiplied by the current twice. Any other grouping either
    // leaves the units of a ratio or multiplies by 2000 instead of dividing.
    return storeSingle((divide(p.ro, ((power(p.hh, 3.0f) * kHeatTransfer) * p.th) * 2000.0f) * p.ih) * p.ih);
}

float stripWidthRatio(float ratioTerm) {
    // The positive root of r^2 + r - ratioTerm, taken in extended precision:
    // for a small ratioTerm the difference of the two nearly equal values
    // would lose most of its digits in single precision.
    return storeSingle(squareRoot(ext(ratioTerm) + 0.25f) - 0.5f);
}

}  // namespace detail

SizingCase sizingCaseFor(const ParamSet& p) {
    if (p.lastCode == "dh") return SizingCase::DiameterGiven;
    if (p.lastCode == "wh") return SizingCase::WidthGiven;
    if (p.hh == 0.0f) return SizingCase::RoundWire;  // either sign of zero
    return SizingCase::Strip;
}

SizingResult sizeShunt(const ParamSet& given, SizingCase sizingCase) {
    Sizer sizer{given, {sizingCase, SizingStep::Diameter, false}};
    try {
        switch (sizingCase) {
        case SizingCase::DiameterGiven: sizer.sizeForDiameter(); break;
        case SizingCase::WidthGiven: sizer.sizeForWidth(); break;
        case SizingCase::RoundWire: sizer.designRoundWire(); break;
        case SizingCase::Strip: sizer.designStrip(); break;
        }
    } catch (const Fault& fault) {
        return {std::move(sizer.p), sizer.progress, fault};
    }
    sizer.progress.complete = true;
    return {std::move(sizer.p), sizer.progress, std::nullopt};
}

}  // namespace shuntcalc
