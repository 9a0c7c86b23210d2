// SPDX-License-Identifier: MIT
// FindRoots against the exact roots of the equation with the read doubles,
// worked out in MPFR at 1 200 bits (enough for b² − 4ac of these doubles
// to be exact):
// - well-separated roots, (|r₁| + |r₂|) ≤ 8|r₁ − r₂|: each within 2 units
//   in the last place of the double nearest the exact root;
// - near a double root: each root within the bound of docs/roots.md,
//   √(2^-63·(b² + 4|ac|))/(2|a|) (with a quarter more for the last
//   roundings) plus 2^-50 of the root, as a complex number where the
//   binary and the exact kinds differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "evaluation/discriminant.h"
#include "evaluation/roots.h"
#include "tests/precision/mpfr_value.h"
#include "tests/support/random.h"

namespace kvur {
namespace {

using testsupport::Mpfr;
constexpr mpfr_prec_t kPrecision = 1200;

// A random double ±m × 2^e, e within [lo, hi].
double RandomDouble(testsupport::Random& random, int lo, int hi) {
    const double m = 1.0 + static_cast<double>(random.Next() >> 12) * 0x1p-52;
    return (random.Percent(50) ? -1 : 1) * std::ldexp(m, random.Between(lo, hi));
}

// The exact roots of the doubles' equation: re ± im (im ≥ 0 real roots'
// half distance, or the imaginary part when complex).
struct ExactRoots {
    double low = 0, high = 0;  // real: the roots, rounded to nearest; complex: re, im
    bool complex = false;
};

ExactRoots ExactRootsOf(const Coefficients& k) {
    Mpfr a(kPrecision), b(kPrecision), c(kPrecision), d(kPrecision), t(kPrecision), q(kPrecision);
    mpfr_set_d(a, k.a, MPFR_RNDN);
    mpfr_set_d(b, k.b, MPFR_RNDN);
    mpfr_set_d(c, k.c, MPFR_RNDN);
    mpfr_mul(d, b, b, MPFR_RNDN);
    mpfr_mul(t, a, c, MPFR_RNDN);
    mpfr_mul_ui(t, t, 4, MPFR_RNDN);
    mpfr_sub(d, d, t, MPFR_RNDN);  // exact at this precision
    ExactRoots roots;
    if (mpfr_sgn(d.get()) < 0) {
        roots.complex = true;
        mpfr_neg(d, d, MPFR_RNDN);
        mpfr_sqrt(d, d, MPFR_RNDN);
        mpfr_mul_ui(t, a, 2, MPFR_RNDN);
        mpfr_abs(t, t, MPFR_RNDN);
        mpfr_div(d, d, t, MPFR_RNDN);
        mpfr_mul_ui(t, a, 2, MPFR_RNDN);
        mpfr_div(q, b, t, MPFR_RNDN);
        mpfr_neg(q, q, MPFR_RNDN);
        roots.low = mpfr_get_d(q, MPFR_RNDN);
        roots.high = mpfr_get_d(d, MPFR_RNDN);
        return roots;
    }
    // q = -(b + sign(b)·√D)/2, the roots q/a and c/q, at 1 200 bits.
    mpfr_sqrt(d, d, MPFR_RNDN);
    if (mpfr_sgn(b.get()) < 0) mpfr_neg(d, d, MPFR_RNDN);
    mpfr_add(q, b, d, MPFR_RNDN);
    mpfr_div_si(q, q, -2, MPFR_RNDN);
    mpfr_div(t, q, a, MPFR_RNDN);
    mpfr_div(d, c, q, MPFR_RNDN);
    roots.low = mpfr_get_d(t, MPFR_RNDN);
    roots.high = mpfr_get_d(d, MPFR_RNDN);
    if (roots.high < roots.low) std::swap(roots.low, roots.high);
    return roots;
}

// How many doubles lie between x and y (of one sign).
uint64_t UlpsApart(double x, double y) {
    const auto ordered = [](double v) {
        const auto bits = std::bit_cast<int64_t>(v);
        return bits < 0 ? INT64_MIN - bits : bits;
    };
    const int64_t a = ordered(x), b = ordered(y);
    return a > b ? static_cast<uint64_t>(a - b) : static_cast<uint64_t>(b - a);
}

TEST(RootsPrecision, WellSeparatedRootsWithinTwoUlps) {
    testsupport::Random random(20270107);
    int compared = 0;
    uint64_t worst = 0;
    for (int i = 0; i < 200'000; ++i) {
        const double r1 = RandomDouble(random, -120, 120);
        // the other root anywhere from 2^-60 to 2^60 times the first, either sign
        const double r2 = random.Percent(10) ? 0 : r1 * RandomDouble(random, -60, 60);
        const double a = RandomDouble(random, -120, 120);
        const Coefficients k{a, -a * (r1 + r2), a * r1 * r2};
        if (!std::isfinite(k.b) || !std::isfinite(k.c)) continue;
        const Outcome<double> d = TryComputeDiscriminant(k);
        if (d.Failed() || d.Value() <= 0) continue;
        const ExactRoots exact = ExactRootsOf(k);
        if (exact.complex || std::fabs(exact.low) + std::fabs(exact.high) > 8 * (exact.high - exact.low)) continue;
        const Roots roots = FindRoots(k, d.Value());
        ASSERT_EQ(roots.kind, RootKind::Two);
        ASSERT_FALSE(roots.overflow);
        ++compared;
        const uint64_t apart = std::max(UlpsApart(roots.x[0], exact.low), UlpsApart(roots.x[1], exact.high));
        worst = std::max(worst, apart);
        ASSERT_LE(apart, 2u) << std::hexfloat << "a " << k.a << " b " << k.b << " c " << k.c << ": " << roots.x[0]
                             << ", " << roots.x[1] << " for " << exact.low << ", " << exact.high;
    }
    EXPECT_GT(compared, 100'000);
    std::printf("well separated: %d cases, at most %llu ulp from the exact roots rounded\n", compared,
                static_cast<unsigned long long>(worst));
}

// The distance of a computed root, as a complex number, from the nearer
// exact root.
double Distance(double re, double im, const ExactRoots& exact) {
    if (exact.complex) return std::min(std::hypot(re - exact.low, im - exact.high), std::hypot(re - exact.low, im + exact.high));
    return std::min(std::hypot(re - exact.low, im), std::hypot(re - exact.high, im));
}

TEST(RootsPrecision, NearADoubleRootWithinTheStatedBound) {
    testsupport::Random random(20270108);
    int kinds[3] = {0, 0, 0};
    double worstShare = 0;
    for (int i = 0; i < 200'000; ++i) {
        // Short significands now and then (r of 20 bits, a of 10), so that
        // c = a·r² is exact and D exactly 0.
        const bool shortBits = random.Percent(30);
        const double r = shortBits ? std::ldexp(static_cast<double>(random.Below(1 << 20) + 1), random.Between(-100, 80))
                                   : RandomDouble(random, -100, 100);
        const double a = shortBits ? std::ldexp(static_cast<double>(random.Below(1 << 10) + 1), random.Between(-100, 90))
                                   : RandomDouble(random, -100, 100);
        const double b = -2 * a * r;
        // c = a·r² moved by up to 4 units in its last place
        const double c = a * r * r;
        const double moved = c + static_cast<double>(random.Between(-4, 4)) * std::ldexp(1.0, std::ilogb(c) - 52);
        const Coefficients k{a, b, moved};
        const Outcome<double> d = TryComputeDiscriminant(k);
        ASSERT_FALSE(d.Failed());
        const ExactRoots exact = ExactRootsOf(k);
        const Roots roots = FindRoots(k, d.Value());
        ASSERT_FALSE(roots.overflow);
        const double scale = std::fabs(b) + std::sqrt(4 * std::fabs(a * moved));  // ≥ √(b² + 4|ac|)
        const double bound = 1.25 * std::sqrt(0x1p-63) * scale / (2 * std::fabs(a)) + 0x1p-50 * std::fabs(r);
        double distance = 0;
        switch (roots.kind) {
        case RootKind::Two:
            ++kinds[0];
            distance = std::max(Distance(roots.x[0], 0, exact), Distance(roots.x[1], 0, exact));
            break;
        case RootKind::One:
            ++kinds[1];
            distance = Distance(roots.x[0], 0, exact);
            break;
        case RootKind::Complex:
            ++kinds[2];
            distance = std::max(Distance(roots.x[0], roots.x[1], exact), Distance(roots.x[0], -roots.x[1], exact));
            break;
        default: FAIL() << "kind " << RootKindName(roots.kind);
        }
        worstShare = std::max(worstShare, distance / bound);
        ASSERT_LE(distance, bound) << std::hexfloat << "a " << a << " b " << b << " c " << moved;
    }
    // every kind met, and the bound not far above what happens
    EXPECT_GT(kinds[0], 1000);
    EXPECT_GT(kinds[1], 100);
    EXPECT_GT(kinds[2], 1000);
    EXPECT_GT(worstShare, 0.05);
    std::printf("near a double root: %d two, %d one, %d complex; at most %.3f of the bound\n", kinds[0], kinds[1],
                kinds[2], worstShare);
}

}  // namespace
}  // namespace kvur
