// SPDX-License-Identifier: MIT
#include "evaluation/scale.h"

#include <cstddef>

#include "evaluation/power_tables.h"

namespace kvur {
namespace {

// The tables reach 10^(31 + 15·32 + 9·512) = 10^5119.
constexpr int kTableLimit = 5120;

// Applies the factors of 10^m, 0 ≤ m < kTableLimit, in the fixed order T1,
// T2, T3; a T2 or T3 index of 0 means no step (T1[0] = 1 changes nothing).
// step(x, table, inverses, index) multiplies or divides x by table[index].
template <class Step>
Extended ApplyPowerOfTen(Extended x, int m, Step step) {
    x = step(x, T1, T1Inverse, static_cast<std::size_t>(m % 32));
    const int q = m / 32;
    if (q % 16 != 0) x = step(x, T2, T2Inverse, static_cast<std::size_t>(q % 16));
    if (q / 16 != 0) x = step(x, T3, T3Inverse, static_cast<std::size_t>(q / 16));
    return x;
}

}  // namespace

Extended ScaleByPowerOfTen(Extended x, int n, FloatFlags& flags) {
    if (n == 0) return x;
    if (n > 0) {
        return ApplyPowerOfTen(x, n, [&flags](Extended y, const auto& table, const auto&, std::size_t k) {
            return Multiply(y, table[k], flags);
        });
    }
    // The tables end at 10^5119; a smaller factor gives +0, whatever x is.
    if (n <= -kTableLimit) return Extended{};
    return ApplyPowerOfTen(x, -n, [&flags](Extended y, const auto& table, const auto& inverses, std::size_t k) {
        return Divide(y, table[k], inverses[k], flags);
    });
}

}  // namespace kvur
