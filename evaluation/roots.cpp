// SPDX-License-Identifier: MIT
#include "evaluation/roots.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "evaluation/extended.h"
#include "evaluation/unbounded.h"

namespace kvur {
namespace {

constexpr Extended kHalf{0x3ffe, uint64_t{1} << 63};
constexpr Extended kTwo{0x4000, uint64_t{1} << 63};
constexpr Extended kFour{0x4001, uint64_t{1} << 63};

// An extended result rounded once to a double; false where it is no
// finite double (beyond the range, or undefined). A zero root is +0: the
// sign of a zero is the arithmetic's, not the equation's (0/-5 is -0).
bool RoundRoot(Extended x, double& root) {
    FloatFlags flags;
    root = DoubleFromExtended(x, flags);
    // A NaN's exponent is that of the infinities: !IsFinite holds it too.
    if (flags.overflow || flags.invalid || !IsFinite(x)) return false;
    if (root == 0) root = 0;
    return true;
}

// The roots of `kind` from their extended values; none when one is no
// finite double.
Roots MakeRoots(RootKind kind, Extended first, Extended second, int count) {
    Roots roots{kind, {}, count, false};
    const bool finite = RoundRoot(first, roots.x[0]) && (count < 2 || RoundRoot(second, roots.x[1]));
    if (!finite) return {kind, {}, 0, true};
    if (kind == RootKind::Two && roots.x[1] < roots.x[0]) std::swap(roots.x[0], roots.x[1]);
    return roots;
}

// a = 0: b·x + c = 0.
Roots LinearRoots(Extended b, Extended c) {
    if (IsZero(b)) return {IsZero(c) ? RootKind::All : RootKind::None, {}, 0, false};
    FloatFlags flags;
    return MakeRoots(RootKind::Linear, Negate(Divide(c, b, flags)), {}, 1);
}

// D > 0. q = -(b + sign(b)·√D)/2 adds two numbers of one sign, so nothing
// cancels; x₁ = q/a and x₂ = c/q (as x₁·x₂ = c/a) are each a few roundings
// from the exact roots of the doubles. q ≠ 0, as √D > 0.
Roots TwoRoots(Extended a, Extended b, Extended c, Extended d) {
    FloatFlags flags;
    const Extended sum = Add(Magnitude(b), SquareRoot(d, flags), flags);
    const Extended q = Multiply(sum, IsNegative(b) ? kHalf : Negate(kHalf), flags);
    return MakeRoots(RootKind::Two, Divide(q, a, flags), Divide(c, q, flags), 2);
}

// -b/(2a): the double root, and the real part of the complex pair.
Extended Axis(Extended a, Extended b, FloatFlags& flags) {
    return Divide(Negate(b), Multiply(kTwo, a, flags), flags);
}

// D < 0: -b/(2a) ± √(-D)/(2|a|)·i.
Roots ComplexRoots(Extended a, Extended b, Extended d) {
    FloatFlags flags;
    const Extended imaginary = Divide(SquareRoot(Negate(d), flags), Multiply(kTwo, Magnitude(a), flags), flags);
    return MakeRoots(RootKind::Complex, Axis(a, b, flags), imaginary, 2);
}

// ---------------------------------------------------------------------------
// The same chain for a, b and c normal doubles (the usual case), on values
// unpacked once: each step of the general path above, the same rounding to
// 64 bits, without its questions, as none of them can have another answer.
// With a normal double's magnitude in [2^−1022, 2^1024):
// - b² in [2^−2044, 2^2048) and 4ac in [2^−2042, 2^2050), so D < 2^2051; both
//   rounded products are multiples of 2^−2148 (the product of two doubles'
//   last places), and so is their difference: a nonzero D ≥ 2^−2148;
// - √|D| in [2^−1074, 2^1026); |b| + √D in [2^−1022, 2^1027), q half of
//   it, in [2^−1023, 2^1026) (the exponent one down: exact);
// - q/a and c/q in (2^−2048, 2^2048); 2a in [2^−1021, 2^1025), so −b/(2a)
//   in (2^−2047, 2^2046) and √−D/(2|a|) in (2^−2099, 2^2047).
// Every value, before and after its rounding (which carries at most one
// binade up), lies within 2^±2100, far inside the extended normal range
// (2^−16382 to 2^16384): none is zero, subnormal, tiny or infinite, none
// overflows, and the general operations, given the same operands, round
// exactly as these steps do. Only the roots' rounding to doubles meets the
// doubles' edges (overflow, subnormal roots): from the extended value, by
// the general rounding, where TryNormalDouble does not apply.

// RoundRoot of the packed value; the normal doubles' range inline, the
// rest (overflow, subnormal roots) by the general rounding.
[[gnu::always_inline]] inline bool RoundUnboundedRoot(Unbounded x, double& root) {
    FloatFlags flags;
    return TryNormalDouble(x, root, flags) || RoundRoot(ExtendedFromUnbounded(x), root);
}

// The roots of `kind` from their values, as MakeRoots, for One and Complex.
Roots MakeUnboundedRoots(RootKind kind, Unbounded first, Unbounded second, int count) {
    Roots roots{kind, {}, count, false};
    const bool finite = RoundUnboundedRoot(first, roots.x[0]) && (count < 2 || RoundUnboundedRoot(second, roots.x[1]));
    if (!finite) return {kind, {}, 0, true};
    return roots;
}

// Two roots, smaller first, by minsd and maxsd rather than a branch, as
// either is the smaller about as often: the same as MakeRoots' swap, as
// neither is a NaN and a zero root is +0.
Roots MakeTwoRoots(Unbounded first, Unbounded second) {
    double x0 = 0, x1 = 0;
    if (!RoundUnboundedRoot(first, x0) || !RoundUnboundedRoot(second, x1)) return {RootKind::Two, {}, 0, true};
    return {RootKind::Two, {std::min(x0, x1), std::max(x0, x1)}, 2, false};
}

Unbounded Twice(Unbounded x) { return {x.negative, x.exponent + 1, x.significand}; }

// FindRoots' quadratic cases for a, b, c normal, D = b² − 4ac with d's sign.
Roots NormalRoots(const Coefficients& coefficients, double d, Extended exact) {
    const Unbounded a = UnboundedFromNormalDouble(coefficients.a);
    const Unbounded b = UnboundedFromNormalDouble(coefficients.b);
    bool inexact = false;
    if (d > 0) {
        const Unbounded sum = SumOfMagnitudes(b, SquareRootOfMagnitude(UnboundedFromNormal(exact), inexact));
        const Unbounded q{!b.negative, sum.exponent - 1, sum.significand};
        return MakeTwoRoots(Quotient(q, a), Quotient(UnboundedFromNormalDouble(coefficients.c), q));
    }
    const Unbounded axis = Quotient({!b.negative, b.exponent, b.significand}, Twice(a));
    if (d < 0) {
        const Unbounded imaginary =
            Quotient(SquareRootOfMagnitude(UnboundedFromNormal(exact), inexact), Twice({false, a.exponent, a.significand}));
        return MakeUnboundedRoots(RootKind::Complex, axis, imaginary, 2);
    }
    return MakeUnboundedRoots(RootKind::One, axis, {}, 1);
}

}  // namespace

std::string_view RootKindName(RootKind kind) {
    switch (kind) {
    case RootKind::Two: return "two";
    case RootKind::One: return "one";
    case RootKind::Complex: return "complex";
    case RootKind::Linear: return "linear";
    case RootKind::None: return "none";
    case RootKind::All: return "all";
    }
    return "none";
}

Roots FindRoots(const Coefficients& coefficients, double d) {
    return FindRoots(coefficients, d, ComputeExtendedDiscriminant(coefficients).d);
}

// The values from D before its rounding to a double, which has the same
// sign as d.
Roots FindRoots(const Coefficients& coefficients, double d, Extended exact) {
    if (IsNormalDouble(coefficients.a) && IsNormalDouble(coefficients.b) && IsNormalDouble(coefficients.c)) {
        return NormalRoots(coefficients, d, exact);
    }
    return FindRootsInGeneralSteps(coefficients, d, exact);
}

Roots FindRootsInGeneralSteps(const Coefficients& coefficients, double d, Extended exact) {
    const Extended a = ExtendedFromDouble(coefficients.a);
    const Extended b = ExtendedFromDouble(coefficients.b);
    if (IsZero(a)) return LinearRoots(b, ExtendedFromDouble(coefficients.c));
    if (d > 0) return TwoRoots(a, b, ExtendedFromDouble(coefficients.c), exact);
    if (d < 0) return ComplexRoots(a, b, exact);
    FloatFlags flags;
    return MakeRoots(RootKind::One, Axis(a, b, flags), {}, 1);
}

Vertex FindVertex(const Coefficients& coefficients) {
    const Extended a = ExtendedFromDouble(coefficients.a);
    const Extended b = ExtendedFromDouble(coefficients.b);
    // A line has no vertex: -b/(2a) divides by zero.
    if (IsZero(a)) return {0, 0, true};
    FloatFlags flags;
    const Extended y = Subtract(ExtendedFromDouble(coefficients.c),
                                Divide(Multiply(b, b, flags), Multiply(kFour, a, flags), flags), flags);
    Vertex vertex;
    if (!RoundRoot(Axis(a, b, flags), vertex.x) || !RoundRoot(y, vertex.y)) return {0, 0, true};
    return vertex;
}

}  // namespace kvur
