// SPDX-License-Identifier: MIT
// FindRoots and FindVertex on hand-worked cases: each kind, the order of
// two roots, the signs (a zero root is +0, the imaginary part positive for
// a < 0), the kind following the D it is given, and values beyond the
// doubles flagged instead of given as infinities.
#include "evaluation/roots.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "evaluation/discriminant.h"

namespace kvur {
namespace {

struct RootsCase {
    const char* what;
    Coefficients coefficients;
    RootKind kind;
    int count;
    double x0, x1;
    bool overflow;
};

const RootsCase kRootsCases[] = {
    {"two, smaller first", {1, 5, 6}, RootKind::Two, 2, -3, -2, false},
    {"two of b < 0", {1, -3, 2}, RootKind::Two, 2, 1, 2, false},
    {"two of b = 0", {2, 0, -8}, RootKind::Two, 2, -2, 2, false},
    {"two of a < 0 still smaller first", {-1, 1, 6}, RootKind::Two, 2, -2, 3, false},
    {"c = 0: the zero root is +0", {1, 3, 0}, RootKind::Two, 2, -3, 0, false},
    {"c = 0, b < 0", {2, -4, 0}, RootKind::Two, 2, 0, 2, false},
    {"one", {1, 2, 1}, RootKind::One, 1, -1, 0, false},
    {"one at 0 is +0", {-3, 0, 0}, RootKind::One, 1, 0, 0, false},
    {"complex", {1, 2, 5}, RootKind::Complex, 2, -1, 2, false},
    {"complex of a < 0: +0 real part, positive imaginary part", {-1, 0, -4}, RootKind::Complex, 2, 0, 2, false},
    {"linear", {0, 2, 6}, RootKind::Linear, 1, -3, 0, false},
    {"linear of -0 as a", {-0.0, 4, -2}, RootKind::Linear, 1, 0.5, 0, false},
    {"linear at 0 is +0", {0, 2, 0}, RootKind::Linear, 1, 0, 0, false},
    {"no solution", {0, 0, 1}, RootKind::None, 0, 0, 0, false},
    {"every x", {0, 0, 0}, RootKind::All, 0, 0, 0, false},
    {"a root beyond the doubles", {1e-300, 1e10, 1}, RootKind::Two, 0, 0, 0, true},
    {"a linear root beyond the doubles", {0, 1e-300, 1e300}, RootKind::Linear, 0, 0, 0, true},
    {"an imaginary part beyond the doubles", {1e-310, 0, 1e307}, RootKind::Complex, 0, 0, 0, true},
    {"a D of subnormal size: still two roots", {1, -1e-160, 0}, RootKind::Two, 2, 0, 1e-160, false},
    {"a D below the doubles: one root, as the verdict says", {1, -1e-310, 0}, RootKind::One, 1, 1e-310 / 2, 0,
     false},
};

TEST(FindRoots, EachKind) {
    for (const RootsCase& c : kRootsCases) {
        const Roots roots = FindRoots(c.coefficients, ComputeDiscriminant(c.coefficients));
        EXPECT_EQ(RootKindName(roots.kind), RootKindName(c.kind)) << c.what;
        EXPECT_EQ(roots.count, c.count) << c.what;
        EXPECT_EQ(roots.overflow, c.overflow) << c.what;
        // Bit for bit, so that -0 for +0 fails.
        EXPECT_EQ(std::bit_cast<uint64_t>(roots.x[0]), std::bit_cast<uint64_t>(c.x0)) << c.what << ": " << roots.x[0];
        EXPECT_EQ(std::bit_cast<uint64_t>(roots.x[1]), std::bit_cast<uint64_t>(c.x1)) << c.what << ": " << roots.x[1];
    }
}

// The kind is the given D's, so that the roots say what the verdict says:
// for 1 0.2 0.01 the binary D is 3.6e-18, two roots 1e-9 apart; handed
// D = 0 or D < 0, the same doubles give one root or a complex pair.
TEST(FindRoots, KindFollowsTheGivenD) {
    const Coefficients coefficients{1, 0.2, 0.01};
    const Roots two = FindRoots(coefficients, ComputeDiscriminant(coefficients));
    ASSERT_EQ(two.kind, RootKind::Two);
    EXPECT_NEAR(two.x[0], -0.1, 1e-8);
    EXPECT_NEAR(two.x[1], -0.1, 1e-8);
    EXPECT_LT(two.x[0], two.x[1]);
    const Roots one = FindRoots(coefficients, 0);
    ASSERT_EQ(one.kind, RootKind::One);
    EXPECT_EQ(one.x[0], -0.1);
    EXPECT_EQ(FindRoots(coefficients, -1).kind, RootKind::Complex);
    EXPECT_EQ(FindRoots({0, 1, 1}, -1).kind, RootKind::Linear);  // a = 0 whatever D is
}

TEST(FindRoots, KindNames) {
    const std::pair<RootKind, std::string_view> names[] = {
        {RootKind::Two, "two"},       {RootKind::One, "one"},   {RootKind::Complex, "complex"},
        {RootKind::Linear, "linear"}, {RootKind::None, "none"}, {RootKind::All, "all"},
    };
    for (const auto& [kind, name] : names) EXPECT_EQ(RootKindName(kind), name);
}

struct VertexCase {
    Coefficients coefficients;
    double x, y;
    bool overflow;
};

TEST(FindVertex, Cases) {
    const VertexCase cases[] = {
        {{1, 2, 5}, -1, 4, false},
        {{2, 0, -1}, 0, -1, false},  // +0, not -0
        {{-1, 4, 0}, 2, 4, false},
        {{1, 5, 6}, -2.5, -0.25, false},
        {{0, 1, 1}, 0, 0, true},        // a line has none
        {{1e-300, 1e10, 0}, 0, 0, true},  // beyond the doubles
    };
    for (const VertexCase& c : cases) {
        const Vertex v = FindVertex(c.coefficients);
        EXPECT_EQ(std::bit_cast<uint64_t>(v.x), std::bit_cast<uint64_t>(c.x)) << c.coefficients.a << " " << c.coefficients.b;
        EXPECT_EQ(v.y, c.y) << c.coefficients.a << " " << c.coefficients.b;
        EXPECT_EQ(v.overflow, c.overflow) << c.coefficients.a << " " << c.coefficients.b;
    }
}

}  // namespace
}  // namespace kvur
