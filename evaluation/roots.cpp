// SPDX-License-Identifier: MIT
#include "evaluation/roots.h"

#include <utility>

#include "evaluation/extended.h"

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

Extended Magnitude(Extended x) { return {static_cast<uint16_t>(x.signExponent & 0x7fff), x.significand}; }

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
