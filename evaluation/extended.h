// SPDX-License-Identifier: MIT
#pragma once
// The x87 80-bit extended format, done in software.
//
// A value is a sign bit, a 15-bit exponent biased by 16383 and a 64-bit
// significand whose leading bit is stored explicitly:
//   1.5  → {0x3fff, 0xc000000000000000}
//   -2   → {0xc000, 0x8000000000000000}
//   +inf → {0x7fff, 0x8000000000000000}
// Subnormals have the biased exponent 0 and a clear leading bit; they mean
// significand × 2^(1 − 16383 − 63).
//
// Every operation rounds its exact result once, to nearest with ties to even,
// at 64 bits of precision, with gradual underflow, exactly as the x87 unit
// does with precision control at 64 bits and all exceptions masked. Nothing
// here uses the host's long double or touches the floating-point
// environment: the conditions an operation meets are reported in the
// FloatFlags that the caller passes, never in global state.
#include <bit>
#include <cstdint>

namespace kvur {

struct Extended {
    uint16_t signExponent = 0;  // bit 15: sign; bits 0-14: biased exponent
    uint64_t significand = 0;   // bit 63 is the explicit leading bit

    friend bool operator==(const Extended&, const Extended&) = default;
};

// What the biased exponent adds to the binary exponent of a normal value.
inline constexpr int kExtendedBias = 16383;

// The sticky conditions of the x87 status word that the evaluation cares
// about. An operation only ever sets them; the caller clears them.
struct FloatFlags {
    bool invalid = false;
    bool divideByZero = false;
    bool overflow = false;
    bool underflow = false;  // tiny and inexact, as the x87 reports it when masked
    bool inexact = false;

    friend bool operator==(const FloatFlags&, const FloatFlags&) = default;
};

Extended Add(Extended a, Extended b, FloatFlags& flags);
Extended Subtract(Extended a, Extended b, FloatFlags& flags);
Extended Multiply(Extended a, Extended b, FloatFlags& flags);
Extended Divide(Extended a, Extended b, FloatFlags& flags);
// Divide(a, b) for a normal b whose significand's inverse (InverseOf of
// uint128.h) is worked out ahead, as the power-of-ten tables have it: the
// same result, by multiplications instead of a division.
Extended Divide(Extended a, Extended b, uint64_t inverse, FloatFlags& flags);
// FSQRT: the square root, rounded once. -0 → -0, +inf → +inf, a negative
// number or -inf → the default NaN with invalid; a NaN as in the other
// operations.   4 → 2     2 → 1.4142135623730950488 rounded to 64 bits
Extended SquareRoot(Extended a, FloatFlags& flags);
// FRNDINT under round-to-nearest: 2.5 → 2, 3.5 → 4, -0.5 → -0.
Extended RoundToInteger(Extended a, FloatFlags& flags);

// Whether d is a normal double: its biased exponent 1 … 2046 (0 wraps
// round in the unsigned difference).
inline bool IsNormalDouble(double d) { return ((std::bit_cast<uint64_t>(d) >> 52) & 0x7ff) - 1 < 0x7fe; }

// Exact: every double is an extended value (subnormal doubles become normal).
// Inline for the common case, a normal double: its 53 bits with the hidden
// 1 made explicit at bit 63 and the exponent biased anew, nothing to round
// or normalise (shifted up by 11, the fraction fills bits 11 to 62).
Extended ExtendedFromOtherDouble(double d);  // ±0, subnormals, infinities, NaNs
inline Extended ExtendedFromDouble(double d) {
    if (!IsNormalDouble(d)) return ExtendedFromOtherDouble(d);
    const uint64_t bits = std::bit_cast<uint64_t>(d);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    return {static_cast<uint16_t>(((bits >> 48) & 0x8000) | static_cast<uint64_t>(biased - 1023 + kExtendedBias)),
            (uint64_t{1} << 63) | (bits << 11)};
}
// Rounds to 53 bits, to nearest with ties to even, with double's gradual
// underflow. |x| ≥ (2 − 2^−53) × 2^1023 gives ±inf and sets overflow.
double DoubleFromExtended(Extended x, FloatFlags& flags);
// Exact for every value.
Extended ExtendedFromUInt64(uint64_t n);
// For a finite, integral x with 0 ≤ x < 2^64.
uint64_t UInt64FromIntegralExtended(Extended x);
// UInt64FromIntegralExtended(RoundToInteger(x, flags)) for a finite x with
// 0 ≤ x < 2^64, without packing the whole number between the two.
uint64_t UInt64FromRoundedExtended(Extended x, FloatFlags& flags);

// Inline: the number format and the rounding ask them at every step.
inline Extended Negate(Extended x) { return {static_cast<uint16_t>(x.signExponent ^ 0x8000), x.significand}; }
inline Extended Magnitude(Extended x) { return {static_cast<uint16_t>(x.signExponent & 0x7fff), x.significand}; }
inline bool IsNegative(Extended x) { return (x.signExponent >> 15) != 0; }  // the sign bit, so true for -0
inline bool IsZero(Extended x) { return (x.signExponent & 0x7fff) == 0 && x.significand == 0; }
inline bool IsFinite(Extended x) { return (x.signExponent & 0x7fff) != 0x7fff; }
bool IsNaN(Extended x);  // quiet or signaling; false for the unsupported encodings

// Multiply(ExtendedFromUInt64(4), a, flags), the same bits and flags. For a
// normal a whose biased exponent has room for two more (every double's
// value has) the product is exact: the same significand two binary places
// up, no rounding and no flag. Any other a is left to Multiply.
//   1.5 → 6      −0 → −0      {0x7ffe, …} → +inf, overflow
inline Extended TimesFour(Extended a, FloatFlags& flags) {
    const int exponent = a.signExponent & 0x7fff;
    if (exponent != 0 && exponent <= 0x7ffc && (a.significand >> 63) != 0) {
        return {static_cast<uint16_t>(a.signExponent + 2), a.significand};
    }
    return Multiply(ExtendedFromUInt64(4), a, flags);
}

}  // namespace kvur
