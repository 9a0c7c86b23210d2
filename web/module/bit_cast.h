// SPDX-License-Identifier: MIT
#pragma once
// Included before every source of the WebAssembly build: the C++ library
// that ships with Debian's emscripten has <bit> but no std::bit_cast yet,
// while its compiler has the builtin that the library's version wraps.
#include <bit>

#ifndef __cpp_lib_bit_cast
namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
