// SPDX-License-Identifier: MIT
#pragma once
// The roots of a·x² + b·x + c = 0 and the parabola's vertex, from the doubles
// the report reads, in the same extended arithmetic as D (each step rounded
// to extended, each result rounded once to a double). Pure, no state, never
// throws.
//   (1, 5, 6), D 1       → Two, x = {-3, -2}
//   (1, 0.2, 0.01), D 3.6e-18 → Two (the binary D is positive),
//                          x = {-0.10000000094978424, -0.099999999050215768}
//   (1, 2, 1), D 0       → One, x = {-1}
//   (1, 2, 5), D -16     → Complex, x = {-1, 2}   (-1 ± 2i)
//   (0, 2, 6)            → Linear, x = {-3}
//   (0, 0, 1)            → None;   (0, 0, 0) → All
//   (1e-300, 1e10, 1)    → Two, overflow: a root beyond the doubles, no value
#include <array>
#include <string_view>

#include "evaluation/discriminant.h"

namespace kvur {

enum class RootKind { Two, One, Complex, Linear, None, All };

// The batch's names: Two → "two", One → "one", Complex → "complex",
// Linear → "linear", None → "none", All → "all".
std::string_view RootKindName(RootKind kind);

struct Roots {
    RootKind kind = RootKind::None;
    // Two: the smaller root, then the larger; One and Linear: x[0] alone;
    // Complex: the real part, then the positive imaginary part; None, All: none.
    std::array<double, 2> x{};
    int count = 0;          // how many of x hold values: 2, 1, 2, 1, 0, 0
    bool overflow = false;  // an intermediate or a root left the finite doubles: no value is given (count 0)
};

// The kind follows the sign of d, the D the verdict judges, so the roots
// never contradict the verdict; a = 0 is the linear case whatever d is.
// Two: q = -(b + sign(b)·√d)/2, x₁ = q/a, x₂ = c/q (no cancellation);
// One: -b/(2a); Complex: -b/(2a) ± √(-d)/(2|a|)·i.
Roots FindRoots(const Coefficients& coefficients, double d);
// The same from D in extended before its rounding to d, where the caller
// has it (TryComputeDiscriminant's): the roots' values start from it.
Roots FindRoots(const Coefficients& coefficients, double d, Extended extendedD);
// FindRoots by the general operations of extended.h for any coefficients,
// zeros, subnormals and infinities too. FindRoots takes it where a, b or c
// is no normal double; for the rest it runs the same steps on values
// unpacked once (unbounded.h), which the tests hold to this.
Roots FindRootsInGeneralSteps(const Coefficients& coefficients, double d, Extended extendedD);

// The parabola's vertex: x = -b/(2a), y = c - b·b/(4a), in extended,
// rounded to doubles; overflow as in Roots (then x, y are 0), and for
// a = 0, a line, which has none.
//   (1, 2, 5) → {-1, 4}      (2, 0, -1) → {0, -1}      (0, 1, 1) → overflow
struct Vertex {
    double x = 0;
    double y = 0;
    bool overflow = false;
};
Vertex FindVertex(const Coefficients& coefficients);

}  // namespace kvur
