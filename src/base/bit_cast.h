#pragma once
// A float's bits and back: std::bit_cast where the standard library has it,
// else the compiler builtin it is made of (the libc++ 13 of Debian's
// Emscripten has no std::bit_cast yet, though its compiler has the builtin).

#include <type_traits>
#include <version>

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace shuntcalc {

template <class To, class From>
constexpr To bitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "a bit cast keeps the size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>, "only plain values");
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

}  // namespace shuntcalc
