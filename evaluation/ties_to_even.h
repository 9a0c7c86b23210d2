// SPDX-License-Identifier: MIT
#pragma once
// The one rule of rounding to nearest, ties to even, for every place that
// rounds an integer by the digits cut off below it, `rest`, of which `half`
// is half a unit of the kept integer's last place: 1 where the kept integer
// goes one up, else 0. Only its lowest bit matters, so `kept` is its low 64
// bits. Branch-free, as the rest is as likely above the half as below it,
// and a branch on it is mispredicted about every other time.
//   (6, 4, 5) → 0    (6, 5, 5) → 0    (7, 5, 5) → 1    (6, 6, 5) → 1
// Word, the rest's type, is uint64_t or UInt128 (uint128.h).
#include <cstdint>

namespace kvur {

template <class Word>
constexpr uint64_t RoundingIncrement(uint64_t kept, Word rest, Word half) {
    return static_cast<uint64_t>(rest > half) | (static_cast<uint64_t>(rest == half) & kept & 1);
}

}  // namespace kvur
