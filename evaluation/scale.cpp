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

// Beyond the tables, which the number reader and writer never ask for:
// 10^4608 factors follow the table steps until x settles at infinity (at
// most three are needed, since even the smallest subnormal, 2^−16445, is
// lifted past 2^16384 by three of them) or stays zero.
Extended ScaleBeyondTables(Extended x, int n, FloatFlags& flags) {
    int extra = (n - kTableLimit) / 4608 + 1;
    x = ApplyPowerOfTen(x, n - 4608 * extra, Multiply, flags);
    for (; extra > 0 && IsFinite(x) && !IsZero(x); --extra) x = Multiply(x, T3[9], flags);
    return x;
}

}  // namespace

Extended ScaleByPowerOfTen(Extended x, int n, FloatFlags& flags) {
    if (n == 0) return x;
    if (n >= kTableLimit) return ScaleBeyondTables(x, n, flags);
    if (n > 0) return ApplyPowerOfTen(x, n, Multiply, flags);
    // The tables end at 10^5119; a smaller factor gives +0, whatever x is.
    if (n <= -kTableLimit) return Extended{};
    return ApplyPowerOfTen(x, -n, Divide, flags);
}

}  // namespace kvur
