#pragma once
// The inputs of the hand-checked reference results: copper, 1 milliohm,
// 10 A, 50 degrees C, with the diameter and width the turned-round cases
// read. Shared by the benchmark, the reference check and the tests of the
// sizing, the shown figures, the results screen and the edit menu.

#include "base/params.h"

namespace shuntcalc::testing {

inline ParamSet referenceInputs(const char* lastCode, float hh) {
    ParamSet p;
    p.rh = 0.001f;
    p.ih = 10.0f;
    p.th = 50.0f;
    p.ro = 0.0175f;
    p.tc = 0.4f;
    p.dh = 1.0f;
    p.wh = 10.0f;
    p.hh = hh;
    p.lastCode = lastCode;
    return p;
}

}  // namespace shuntcalc::testing
