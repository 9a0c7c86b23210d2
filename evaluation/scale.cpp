// SPDX-License-Identifier: MIT
#include "evaluation/scale.h"

#include "evaluation/power_tables.h"

namespace kvur {
namespace {

// The tables reach 10^(31 + 15·32 + 9·512) = 10^5119.
constexpr int kTableLimit = 5120;

using Step = Extended (*)(Extended, Extended, FloatFlags&);

// Applies the factors of 10^m, 0 ≤ m < kTableLimit, in the fixed order T1,
// T2, T3; a T2 or T3 index of 0 means no step (T1[0] = 1 changes nothing).
Extended ApplyPowerOfTen(Extended x, int m, Step step, FloatFlags& flags) {
    x = step(x, T1[static_cast<std::size_t>(m % 32)], flags);
    const int q = m / 32;
    if (q % 16 != 0) x = step(x, T2[static_cast<std::size_t>(q % 16)], flags);
    if (q / 16 != 0) x = step(x, T3[static_cast<std::size_t>(q / 16)], flags);
    return x;
}

}  // namespace

Extended ScaleByPowerOfTen(Extended x, int n, FloatFlags& flags) {
    if (n == 0) return x;
    if (n > 0) return ApplyPowerOfTen(x, n, Multiply, flags);
    // The tables end at 10^5119; a smaller factor gives +0, whatever x is.
    if (n <= -kTableLimit) return Extended{};
    return ApplyPowerOfTen(x, -n, Divide, flags);
}

}  // namespace kvur
