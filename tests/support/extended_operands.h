// SPDX-License-Identifier: MIT
#pragma once
// Random operands for the extended operations, aimed at every path: exponents
// across the range and near its edges, significands that are random, short
// (so that sums and products land on exact ties) or runs of ones, and now and
// then a zero, an infinity or a NaN. Each operation has its own mix:
//   AddOperands: exponents close together (cancellation, ties) or apart
//   ScaledOperands<±1>: products and quotients aimed at a result exponent
//   MultiplyOperands: those, and products next to the smallest normal
//   ScalingOperands: x ≥ 0 and a power of ten across the tables
#include <algorithm>
#include <cstdint>

#include "evaluation/extended.h"
#include "evaluation/uint128.h"
#include "tests/support/random.h"

namespace kvur::testsupport {

class OperandSource {
public:
    explicit OperandSource(uint64_t seed) : random_(seed) {}

    int Below(int n) { return static_cast<int>(random_.Below(static_cast<uint64_t>(n))); }
    uint64_t Bits() { return random_.Next(); }

    uint64_t Significand() {
        constexpr uint64_t kTop = uint64_t{1} << 63;
        constexpr uint64_t kOnes = ~uint64_t{0};
        switch (Below(4)) {
        case 0: return Bits() | kTop;
        case 1: {  // exactly `length` significant bits
            const int length = 1 + Below(64);
            const uint64_t last = kTop >> (length - 1);
            return ((Bits() | kTop) & ~(last - 1)) | last;
        }
        case 2: return Below(2) == 0 ? kOnes << Below(64) : kTop | (kOnes >> Below(64));
        default: return kTop | (Bits() >> Below(64));
        }
    }

    // A biased exponent: anywhere, near the bottom, near the top or near 1.
    int Exponent() {
        switch (Below(4)) {
        case 0: return 1 + Below(0x7ffe);
        case 1: return -64 + Below(200);
        case 2: return 0x7ffe - 130 + Below(140);
        default: return 0x3fff - 70 + Below(140);
        }
    }

    // Biased exponents at or beyond the ends become a subnormal or the
    // largest binade; a few specials and raw bit patterns are mixed in.
    Extended Make(int exponent, uint64_t significand) {
        constexpr uint64_t kTop = uint64_t{1} << 63;
        const uint16_t sign = Below(2) == 0 ? 0 : 0x8000;
        switch (Below(64)) {
        case 0: return {sign, 0};
        case 1: return {static_cast<uint16_t>(sign | 0x7fff), kTop};
        case 2: return {static_cast<uint16_t>(sign | 0x7fff), kTop | (Bits() >> 1)};  // either NaN kind
        case 3: return {static_cast<uint16_t>(Bits()), Bits()};  // unnormals and pseudo-NaNs too
        default: break;
        }
        if (exponent <= 0) {
            significand = std::max<uint64_t>(significand >> std::min(63, 1 - exponent), 1);
            exponent = 0;
        }
        return {static_cast<uint16_t>(sign | std::min(exponent, 0x7ffe)), significand};
    }

    Extended Any() { return Make(Exponent(), Significand()); }
    // An operand whose exponent is within `spread` of `exponent`.
    Extended Near(int exponent, int spread) {
        return Make(exponent - spread + Below(2 * spread + 1), Significand());
    }

private:
    Random random_;
};

inline int BiasedExponent(Extended x) { return x.signExponent & 0x7fff; }

struct Operands {
    Extended a;
    Extended b;
};

inline Operands AddOperands(OperandSource& s) {
    const Extended a = s.Any();
    return {a, s.Below(4) == 0 ? s.Any() : s.Near(BiasedExponent(a), 70)};
}

// kSign = 1 for products, −1 for quotients.
template <int kSign>
Operands ScaledOperands(OperandSource& s) {
    const Extended a = s.Any();
    const int target = s.Exponent();
    return {a, s.Near(0x3fff + kSign * (target - BiasedExponent(a)), 3)};
}

// Mostly ScaledOperands<1>; now and then a product within a few units of the
// smallest normal, 2^-16382, where it matters that tininess is judged after
// rounding: a.significand ≈ (2^127 ± 2^65) / b.significand and the
// exponents add up to 2^-16383.
inline Operands MultiplyOperands(OperandSource& s) {
    if (s.Below(8) != 0) return ScaledOperands<1>(s);
    constexpr uint64_t kTop = uint64_t{1} << 63;
    const uint64_t b = s.Significand();
    const UInt128 target = (UInt128{1} << 127) - (UInt128{1} << 65) + (UInt128{s.Bits() & 7} << 63);
    // b has its top bit set, so the quotient fits 64 bits unless target
    // lies above 2^127 and b near 2^63; there a is the largest significand.
    const uint64_t a = target.High() >= b ? ~uint64_t{0} : std::max(target.DivideBy(b).quotient, kTop);
    const int exponentB = 0x3fff - 1 - s.Below(60);
    return {{static_cast<uint16_t>(0x3fff - exponentB), a}, {static_cast<uint16_t>(exponentB), b}};
}

// Exponents from 2^-3 to 2^66 cover every place of the rounding bit.
inline Extended RoundingOperand(OperandSource& s) {
    return s.Below(8) == 0 ? s.Any() : s.Near(0x3fff + 31, 35);
}

// Around the double range, 2^-1080 to 2^1030, and anywhere.
inline Extended NarrowingOperand(OperandSource& s) {
    return s.Below(8) == 0 ? s.Any() : s.Below(2) == 0 ? s.Near(0x3c00, 60) : s.Near(0x43fe, 8);
}

// The bits of a double, often with a zero exponent field for subnormals.
inline uint64_t WideningOperand(OperandSource& s) {
    uint64_t bits = s.Bits();
    return s.Below(4) == 0 ? bits & 0x800fffffffffffff : bits;
}

struct Scaling {
    Extended x;
    int n;
};

// x ≥ 0 anywhere in the range, subnormals included; n anywhere within the
// tables, −5119 … 5119, often near their ends.
inline Scaling ScalingOperands(OperandSource& s) {
    const uint64_t significand = s.Bits() | (uint64_t{1} << 63);
    const int exponent = s.Below(0x7fff);
    const Extended x = exponent == 0 ? Extended{0, significand >> s.Below(64)}
                                     : Extended{static_cast<uint16_t>(exponent), significand};
    const int n = s.Below(2) == 0 ? s.Below(2 * 5119 + 1) - 5119 : (s.Below(2) == 0 ? 1 : -1) * (4900 + s.Below(220));
    return {x, n};
}

}  // namespace kvur::testsupport
