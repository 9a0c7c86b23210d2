// SPDX-License-Identifier: MIT
#include "evaluation/scale.h"

#include <bit>
#include <cstddef>
#include <cstdint>

#include "evaluation/power_tables.h"
#include "evaluation/uint128.h"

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

// whole / T1[k] for whole ≥ 1 and 1 ≤ k < 32: Divide(ExtendedFromUInt64(
// whole), T1[k]), the one step ScaleByPowerOfTen takes for 10^−k. It is the
// quotient digit of DivideNumbers (extended.cpp), A over B, the normalised
// whole over T1[k]'s significand, with A shifted 63 places up when A ≥ B and
// 64 when A < B, so that the digit q lies in [2^63, 2^64); rounded as the
// common case of RoundToExtended rounds it, which holds, as the quotient,
// between 10^−31 and 2^64, is normal and far from overflow. To nearest, one
// is added just when the remainder exceeds B − remainder: the two are never
// equal (no quotient of two significands lies halfway, BitsBelowQuotient),
// and q + 1 stays below 2^64, as A × 2^(64 − up) / B lies below 2^64 − 1/2
// (A ≤ 2B − 1 when A ≥ B, A ≤ B − 1 else).
Extended DivideWholeByT1(uint64_t whole, std::size_t k, FloatFlags& flags) {
    const int zeros = std::countl_zero(whole);
    const uint64_t a = whole << zeros;
    const uint64_t b = T1[k].significand;
    const uint64_t up = a < b ? 0 : 1;
    const Quotient64 digit = DivideByInverse(UInt128::FromHalves(a >> up, (a & up) << 63), b, T1Inverse[k]);
    flags.inexact = flags.inexact || digit.remainder != 0;
    // a / 2^63 × 2^(63 − zeros) is whole, so digit / 2^63 × 2^(63 − zeros −
    // T1[k]'s exponent − 1 + up) is the quotient, rounded down.
    const int biased = (63 - zeros) - (T1[k].signExponent - kExtendedBias) - 1 + static_cast<int>(up) + kExtendedBias;
    return {static_cast<uint16_t>(biased),
            digit.quotient + static_cast<uint64_t>(digit.remainder > b - digit.remainder)};
}

}  // namespace

Extended ScaleWholeByPowerOfTen(uint64_t whole, int n, FloatFlags& flags) {
    if (n == 0) return ExtendedFromUInt64(whole);
    if (whole != 0 && n < 0 && n > -32) return DivideWholeByT1(whole, static_cast<std::size_t>(-n), flags);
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
