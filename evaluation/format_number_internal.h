// SPDX-License-Identifier: MIT
#pragma once
// A step of the number format that its tests hold against the general
// path; only format_number.cpp and those tests include it.
#include <cstdint>

#include "evaluation/ties_to_even.h"

namespace kvur {

// The 18 digits' correction where the scaled value had 19: whole / 10 to
// the nearest whole number, ties to even, which is what Divide by 10 and
// RoundToInteger make of it for every 10^18 ≤ whole < 2^64, without the
// division of the extended significands:
//   10^18 + 14 → 10^17 + 1    10^18 + 15 → 10^17 + 2    10^18 + 25 → 10^17 + 2
// Exact because whole / 10 = q + r/10 with q < 2^61, so the extended
// quotient keeps at least 3 bits below the point and lies within 1/16 of
// the exact one, while q + 1/2 and q + 1 lie at least 1/10 from it unless
// r = 5, where it is q + 1/2 exactly. So the rounded quotient stays on the
// side of q + 1/2 the exact one is on, below q + 1, and RoundToInteger,
// ties to even, gives what the exact quotient would.
inline uint64_t TenthToNearestEven(uint64_t whole) {
    const uint64_t tenth = whole / 10;
    return tenth + RoundingIncrement<uint64_t>(tenth, whole % 10, 5);
}

}  // namespace kvur
