// SPDX-License-Identifier: MIT
#include "evaluation/scale.h"

#include <cstddef>
#include <cstdint>

#include "evaluation/power_tables.h"

namespace kvur {
namespace {

// The tables reach 10^(31 + 15·32 + 9·512) = 10^5119.
constexpr int kTableLimit = 5120;

// Applies the factors of 10^m, 0 ≤ m < kTableLimit, in the fixed order T1,
// T2, T3; a T2 or T3 index of 0 means no step (T1[0] = 1 changes nothing).
// step(x, factor, inverse) multiplies or divides x by a table's entry.
template <class Step>
Extended ApplyPowerOfTen(Extended x, int m, Step step) {
    const auto low = static_cast<std::size_t>(m % 32);
    x = step(x, T1[low], T1Inverse[low]);
    const int q = m / 32;
    if (const auto middle = static_cast<std::size_t>(q % 16); middle != 0) {
        x = step(x, T2[middle], T2Inverse[middle]);
    }
    if (const auto high = static_cast<std::size_t>(q / 16); high != 0) {
        x = step(x, T3[high], T3Inverse[high]);
    }
    return x;
}

}  // namespace

Extended ScaleWholeByPowerOfTen(uint64_t whole, int n, FloatFlags& flags) {
    if (n == 0) return ExtendedFromUInt64(whole);
    // 10^−1 … 10^−31, a short decimal fraction: one division by T1, as
    // ScaleByPowerOfTen's first step, without the steps it would skip.
    if (n < 0 && n > -32) {
        const auto k = static_cast<std::size_t>(-n);
        return Divide(ExtendedFromUInt64(whole), T1[k], T1Inverse[k], flags);
    }
    return ScaleByPowerOfTen(ExtendedFromUInt64(whole), n, flags);
}

Extended ScaleByPowerOfTen(Extended x, int n, FloatFlags& flags) {
    if (n == 0) return x;
    if (n > 0) {
        return ApplyPowerOfTen(x, n, [&flags](Extended y, Extended factor, uint64_t) {
            return Multiply(y, factor, flags);
        });
    }
    // The tables end at 10^5119; a smaller factor gives +0, whatever x is.
    if (n <= -kTableLimit) return Extended{};
    return ApplyPowerOfTen(x, -n, [&flags](Extended y, Extended factor, uint64_t inverse) {
        return Divide(y, factor, inverse, flags);
    });
}

}  // namespace kvur
