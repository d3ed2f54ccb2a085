#include "compute/sizing.h"

#include <cstdint>

#include "base/bit_cast.h"
#include "compute/extended.h"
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

// The user gave a wire diameter: the round wire follows from it, and so does
// the overheating it reaches.
void sizeForDiameter() {
    ParamSet& p = params;
    p.hh = storeSingle(0.0f);
    p.ss = storeSingle(divide((ext(kPi) * p.dh) * p.dh, 4.0f));
    p.lh = storeSingle(divide((ext(p.rh) * p.ss) * 1000.0f, p.ro));
    p.sp = storeSingle((ext(kPi) * p.dh) * p.lh);
    p.th = storeSingle((divide(p.ih, ext(kHeatTransfer) * p.sp) * p.ih) * p.rh);
}

// The user gave a strip width for the thickness hh.
void sizeForWidth() {
    ParamSet& p = params;
    p.ss = storeSingle(ext(p.wh) * p.hh);
    p.lh = storeSingle(divide((ext(p.rh) * p.ss) * 1000.0f, p.ro));
    p.sp = storeSingle(((ext(p.wh) + p.hh) * 2.0f) * p.lh);
    p.th = storeSingle((divide(p.ih, ext(kHeatTransfer) * p.sp) * p.ih) * p.rh);
    p.wr = storeSingle(divide(p.wh, p.hh));
}

// Round wire whose diameter makes it reach exactly the overheating th:
// d^3 = (2 I / pi)^2 * ro / (k * dT * 1000). Both powers stay in extended
// precision; only the diameter is rounded.
void designRoundWire() {
    ParamSet& p = params;
    const Extended squared = power(divide(ext(2.0f) * p.ih, kPi), 2.0f);
    p.dh = storeSingle(power(divide(squared, (ext(kHeatTransfer) * p.th) * 1000.0f) * p.ro, kOneThird));
    p.ss = storeSingle(divide((ext(kPi) * p.dh) * p.dh, 4.0f));
    p.sp = storeSingle((divide(p.rh, ext(kHeatTransfer) * p.th) * p.ih) * p.ih);
    p.lh = storeSingle(divide(p.sp, ext(p.dh) * kPi));
}

// Strip of thickness hh whose width makes it reach exactly the overheating
// th: with w = r * h, r * (r + 1) = ro * I^2 / (h^3 * k * dT * 2000).
void designStrip() {
    ParamSet& p = params;
    const float ratioTerm = detail::stripRatioTerm();
    p.wr = detail::stripWidthRatio(ratioTerm);
    p.wh = storeSingle(ext(p.hh) * p.wr);
    p.ss = storeSingle(ext(p.wh) * p.hh);
    p.sp = storeSingle((divide(p.rh, ext(p.th) * kHeatTransfer) * p.ih) * p.ih);
    // The length follows from the cooling surface and the perimeter; it
    // matches the resistance law only up to rounding.
    p.lh = storeSingle(divide(p.sp, (ext(p.wh) + p.hh) * 2.0f));
}

}  // namespace

namespace detail {

float stripRatioTerm() {
    const ParamSet& p = params;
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

void computeSizing() {
    if (params.lastCode == "dh") return sizeForDiameter();
    if (params.lastCode == "wh") return sizeForWidth();
    if (params.hh == 0.0f) return designRoundWire();  // either sign of zero
    designStrip();
}

}  // namespace shuntcalc
