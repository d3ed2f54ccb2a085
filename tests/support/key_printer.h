#pragma once
// Readable keys in failure messages: "scan(75)" rather than a byte dump.

#include <ostream>

#include "console/keyboard/keys.h"

namespace shuntcalc {

inline void PrintTo(const Key& key, std::ostream* os) {
    switch (key.kind) {
        case KeyKind::Character: *os << "char(" << int{key.byte} << ")"; return;
        case KeyKind::ScanCode: *os << "scan(" << int{key.scan} << ")"; return;
        case KeyKind::Break: *os << "Break"; return;
        case KeyKind::Unmappable: *os << "Unmappable"; return;
        case KeyKind::Inert: *os << "Inert"; return;
        case KeyKind::ModifierOnly: *os << "ModifierOnly"; return;
    }
}

}  // namespace shuntcalc
