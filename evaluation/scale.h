// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "evaluation/extended.h"

namespace kvur {

// x × 10^n for x ≥ 0 and n < 5120, by the table factors of power_tables.h,
// each step rounded to extended: for n > 0, multiply by T1[n mod 32], then
// by T2[(n div 32) mod 16] and T3[n div 512] where those are not 0; for
// n < 0 divide by the same factors of −n in the same order, and give +0
// from −n ≥ 5120 on. The fixed order decides the last bits, so it is part
// of the result: 1 × 10^33 is 10 × 10^32, each rounded. The tables end at
// 10^5119, beyond what number reading (n ≤ 4999) and the number format
// (n ≤ 342) ask for.
Extended ScaleByPowerOfTen(Extended x, int n, FloatFlags& flags);

// ScaleByPowerOfTen(ExtendedFromUInt64(whole), n, flags), the same bits and
// flags, with its commonest case, a division by T1 alone, taken straight:
// what number reading asks for a decimal fraction.
//   (12345, −2) → 123.45 rounded to extended     (7, 0) → 7
Extended ScaleWholeByPowerOfTen(uint64_t whole, int n, FloatFlags& flags);

}  // namespace kvur
