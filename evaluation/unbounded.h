// SPDX-License-Identifier: MIT
#pragma once
// Extended arithmetic for a chain of steps whose values are known to stay
// far inside the extended range (the roots' chain from normal doubles,
// roots.cpp proves it): each value is unpacked once, nonzero and normal, and
// each step only rounds its exact result to 64 bits, to nearest with ties
// to even, as the operations of extended.h do when their result is normal.
// No zeros, infinities, NaNs, subnormals, overflow or flags to ask about:
// the caller's proof stands for them. So each step gives the bits of
// extended.h's operation on the packed values, while the exponents stay
// within ±16 382 (tests/evaluation/roots_kernel_test.cpp holds them).
//   {+, 0, 2^63} (1) × {+, 1, 3·2^62} (3)  → {+, 1, 3·2^62}  (3)
//   Quotient({+, 0, 2^63}, {+, 1, 3·2^62}) → {+, −2, 0xaaaaaaaaaaaaaaab} (1/3 rounded up)
#include <algorithm>
#include <bit>
#include <cstdint>

#include "evaluation/extended.h"
#include "evaluation/ties_to_even.h"
#include "evaluation/uint128.h"

namespace kvur {

// significand × 2^(exponent − 63), bit 63 of the significand set.
struct Unbounded {
    bool negative;
    int exponent;
    uint64_t significand;

    friend bool operator==(const Unbounded&, const Unbounded&) = default;
};

// A normal double's value, exactly (ExtendedFromDouble's fast path).
inline Unbounded UnboundedFromNormalDouble(double d) {
    const uint64_t bits = std::bit_cast<uint64_t>(d);
    return {(bits >> 63) != 0, static_cast<int>((bits >> 52) & 0x7ff) - 1023, (uint64_t{1} << 63) | (bits << 11)};
}

// A normal extended value's, exactly.
inline Unbounded UnboundedFromNormal(Extended x) {
    return {IsNegative(x), (x.signExponent & 0x7fff) - kExtendedBias, x.significand};
}

// Packed again, for an exponent within the extended range.
inline Extended ExtendedFromUnbounded(Unbounded x) {
    return {static_cast<uint16_t>((x.negative ? 0x8000 : 0) | (x.exponent + kExtendedBias)), x.significand};
}

// kept rounded by rest; true when a carry leaves kept all zeros.
inline bool RoundUpByRest(uint64_t& kept, uint64_t rest, uint64_t half) {
    const uint64_t increment = RoundingIncrement(kept, rest, half);
    kept += increment;
    return (increment & static_cast<uint64_t>(kept == 0)) != 0;
}

// (kept + rest / 2^64) × 2^(exponent − 63), kept's bit 63 set, rounded to
// 64 bits; a carry out of the top is 2^63 one binade up.
inline Unbounded RoundToUnbounded(bool negative, int exponent, uint64_t kept, uint64_t rest) {
    if (RoundUpByRest(kept, rest, uint64_t{1} << 63)) return {negative, exponent + 1, uint64_t{1} << 63};
    return {negative, exponent, kept};
}

// A wide significand whose top bit is bit 127 or 126, standing for
// wide × 2^(exponent − 127), rounded to 64 bits.
inline Unbounded RoundWide(bool negative, int exponent, UInt128 wide) {
    // A shift by 0 or 1, not a branch: the top bit is either about as often.
    const int low = static_cast<int>((wide.High() >> 63) ^ 1);
    wide <<= low;
    return RoundToUnbounded(negative, exponent - low, wide.High(), wide.Low());
}

inline Unbounded Product(Unbounded a, Unbounded b) {
    // In [2^126, 2^128), for (a × b) / 2^(a.exponent + b.exponent − 126).
    return RoundWide(a.negative != b.negative, a.exponent + b.exponent + 1,
                     UInt128::Product(a.significand, b.significand));
}

// |a| + |b|, positive, two magnitudes: nothing cancels, so the sum lies in
// [2^126, 2^128) of the 128-bit word, and whatever falls off the smaller
// one's bottom (only when the exponents lie 64 or more apart) is a sticky
// bit far below the rounding point, as in extended.cpp's AddMagnitudes.
// Without branches, as either operand is the larger about as often: the
// shift stops at 127, which leaves the smaller one's bits (at most bit 126)
// all to the sticky bit, as any farther shift would.
inline Unbounded SumOfMagnitudes(Unbounded a, Unbounded b) {
    const bool swap = a.exponent < b.exponent;
    const Unbounded larger = swap ? b : a;
    const Unbounded smaller = swap ? a : b;
    const int shift = std::min(larger.exponent - smaller.exponent, 127);
    const UInt128 wide = UInt128{smaller.significand} << 63;
    const bool lost = (wide & ((UInt128{1} << shift) - 1)) != 0;
    return RoundWide(false, larger.exponent + 1, (UInt128{larger.significand} << 63) + ((wide >> shift) | UInt128{lost}));
}

// The bits below a quotient digit q of A × 2^s = q × B + remainder, for s ≥
// 63 and A, B with their top bits set, as a rounding reads them: bit 63
// is the first bit of remainder / B, bit 0 a sticky bit for the bits after
// it. Those are never all zero when the remainder is not: remainder / B = 1/2
// would make A × 2^(s + 1) = B × (2q + 1), a multiple of 2^64 from B < 2^64
// and an odd number. So the true bits and these round alike at any place
// from bit 64 up.
inline uint64_t BitsBelowQuotient(uint64_t remainder, uint64_t divisor) {
    // remainder > divisor − remainder, without the overflow of 2 × remainder
    return (static_cast<uint64_t>(remainder > divisor - remainder) << 63) | static_cast<uint64_t>(remainder != 0);
}

// a / b by one 64-bit quotient digit, as extended.cpp's DivideNumbers: A
// shifted 63 places up when A ≥ B and 64 when A < B gives a digit in
// [2^63, 2^64), and the remainder rounds it.
inline Unbounded Quotient(Unbounded a, Unbounded b) {
    const uint64_t up = a.significand < b.significand ? 0 : 1;
    const Quotient64 digit =
        UInt128::FromHalves(a.significand >> up, (a.significand & up) << 63).DivideBy(b.significand);
    return RoundToUnbounded(a.negative != b.negative, a.exponent - b.exponent - 1 + static_cast<int>(up),
                            digit.quotient, BitsBelowQuotient(digit.remainder, b.significand));
}

// The whole number nearest √n for 2^126 ≤ n < 2^128 (never a half), and
// whether it is √n exactly (extended.cpp).
struct RoundedRoot {
    uint64_t root;
    bool exact;
};
RoundedRoot RoundedSquareRoot(UInt128 n);

// √a for a > 0, a = A × 2^(e − 63). With n = A × 2^64 for an odd e and A ×
// 2^63 for an even one, 2^126 ≤ n < 2^128 and a = n × 2^(e − 63 − 64) or n
// × 2^(e − 63 − 63), an even power, so √a = √n × 2^(⌊e/2⌋ − 63), and the
// whole number nearest √n, in [2^63, 2^64), is its 64-bit significand
// rounded to nearest. inexact: whether the root is not exact.
inline Unbounded SquareRootOfMagnitude(Unbounded a, bool& inexact) {
    const bool odd = (a.exponent & 1) != 0;
    const RoundedRoot rounded = RoundedSquareRoot(UInt128::FromHalves(a.significand, 0) >> (odd ? 0 : 1));
    inexact = !rounded.exact;
    return {false, (a.exponent - (odd ? 1 : 0)) / 2, rounded.root};
}

// The double nearest a value of the normal doubles' range that stays
// finite whatever the rounding (biased exponent 1 … 2045): the 53 high
// bits, rounded by the 11 below them; false, and d untouched, for any
// other; inexact where bits were cut off.
inline bool TryNormalDouble(Unbounded x, double& d, FloatFlags& flags) {
    const int biased = x.exponent + 1023;
    if (biased < 1 || biased >= 0x7ff - 1) return false;
    constexpr int kDropped = 64 - 53;
    uint64_t kept = x.significand >> kDropped;
    const uint64_t rest = x.significand & ((uint64_t{1} << kDropped) - 1);
    RoundUpByRest(kept, rest, uint64_t{1} << (kDropped - 1));
    flags.inexact = flags.inexact || rest != 0;
    // A carry to 2^53 moves into the exponent field by itself.
    d = std::bit_cast<double>((x.negative ? uint64_t{1} << 63 : 0) + (static_cast<uint64_t>(biased - 1) << 52) + kept);
    return true;
}

}  // namespace kvur
