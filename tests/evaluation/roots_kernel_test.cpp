// SPDX-License-Identifier: MIT
// The roots' chain on values unpacked once (unbounded.h, FindRoots for
// normal coefficients) against the general operations of extended.h, bits
// compared: each step on operands aimed at ties and carries, then FindRoots
// against FindRootsInGeneralSteps on hand-picked edges (roots beyond the
// doubles, below them, subnormal, at a power of two) and on a million random
// triples of normal doubles.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "evaluation/discriminant.h"
#include "evaluation/extended.h"
#include "evaluation/roots.h"
#include "evaluation/unbounded.h"
#include "tests/support/extended_operands.h"

namespace kvur {
namespace {

using testsupport::OperandSource;

// A value of the chain's range: exponent within ±2100, significand short,
// random or a run of ones, so that products and sums land on ties.
Unbounded MakeOperand(OperandSource& source) {
    return {source.Below(2) == 0, source.Below(4201) - 2100, source.Significand()};
}

FloatFlags NoFlags() { return {}; }

TEST(UnboundedSteps, RoundAsTheExtendedOperations) {
    OperandSource source(28);
    for (int i = 0; i < 400000; ++i) {
        const Unbounded a = MakeOperand(source);
        const Unbounded b = MakeOperand(source);
        const Extended ea = ExtendedFromUnbounded(a);
        const Extended eb = ExtendedFromUnbounded(b);
        FloatFlags flags = NoFlags();
        ASSERT_EQ(ExtendedFromUnbounded(Product(a, b)), Multiply(ea, eb, flags)) << i;
        ASSERT_EQ(ExtendedFromUnbounded(Quotient(a, b)), Divide(ea, eb, flags)) << i;
        const Extended magnitudeA{static_cast<uint16_t>(ea.signExponent & 0x7fff), ea.significand};
        const Extended magnitudeB{static_cast<uint16_t>(eb.signExponent & 0x7fff), eb.significand};
        ASSERT_EQ(ExtendedFromUnbounded(SumOfMagnitudes(a, b)), Add(magnitudeA, magnitudeB, flags)) << i;
        // Exponents near each other too, where the shift keeps bits.
        const Unbounded near{b.negative, a.exponent - source.Below(70), b.significand};
        const Extended eNear{static_cast<uint16_t>(ExtendedFromUnbounded(near).signExponent & 0x7fff), near.significand};
        ASSERT_EQ(ExtendedFromUnbounded(SumOfMagnitudes(a, near)), Add(magnitudeA, eNear, flags)) << i;
        FloatFlags rootFlags = NoFlags();
        bool inexact = false;
        ASSERT_EQ(ExtendedFromUnbounded(SquareRootOfMagnitude(a, inexact)), SquareRoot(magnitudeA, rootFlags)) << i;
        ASSERT_EQ(inexact, rootFlags.inexact) << i;
    }
}

// The doubles' rounding: ties (the 11 bits below the kept 53 exactly
// 0x400), carries into the next binade, and the edges where TryNormalDouble
// leaves the value to DoubleFromExtended.
TEST(UnboundedSteps, RoundToDoublesAsDoubleFromExtended) {
    OperandSource source(7);
    int taken = 0;
    for (int i = 0; i < 400000; ++i) {
        Unbounded x{source.Below(2) == 0, source.Below(2200) - 1100, source.Significand()};
        if (i % 3 == 0) x.significand = (x.significand & ~uint64_t{0x7ff}) | 0x400;
        FloatFlags flags = NoFlags();
        const double general = DoubleFromExtended(ExtendedFromUnbounded(x), flags);
        double d = 0;
        FloatFlags fastFlags = NoFlags();
        if (!TryNormalDouble(x, d, fastFlags)) {
            // Only where the double is subnormal, zero, the largest binade or beyond.
            EXPECT_TRUE(x.exponent < -1022 || x.exponent >= 1023) << i;
            continue;
        }
        ++taken;
        ASSERT_EQ(std::bit_cast<uint64_t>(d), std::bit_cast<uint64_t>(general)) << i;
        ASSERT_EQ(fastFlags, flags) << i;
    }
    EXPECT_GT(taken, 300000);
}

void ExpectSameRoots(const Coefficients& k, const char* what) {
    FloatFlags flags;
    const Extended exact = ComputeExtendedDiscriminant(k).d;
    const double d = DoubleFromExtended(exact, flags);
    const Roots fast = FindRoots(k, d, exact);
    const Roots general = FindRootsInGeneralSteps(k, d, exact);
    ASSERT_EQ(fast.kind, general.kind) << what << " " << k.a << " " << k.b << " " << k.c;
    ASSERT_EQ(fast.count, general.count) << what << " " << k.a << " " << k.b << " " << k.c;
    ASSERT_EQ(fast.overflow, general.overflow) << what << " " << k.a << " " << k.b << " " << k.c;
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(std::bit_cast<uint64_t>(fast.x[i]), std::bit_cast<uint64_t>(general.x[i]))
            << what << " " << k.a << " " << k.b << " " << k.c << ": x" << i;
    }
}

TEST(FindRootsOfNormalCoefficients, TakeTheGeneralStepsBits) {
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kMin = std::numeric_limits<double>::min();
    const struct {
        const char* what;
        Coefficients k;
    } cases[] = {
        {"two exact roots", {1, 5, 6}},
        {"b < 0", {1, -3, 2}},
        {"one root", {1, 2, 1}},
        {"complex", {1, 2, 5}},
        {"complex of a < 0", {-3, 1, -7}},
        {"roots at powers of two", {1, -3 * 0x1p500, 0x1p1001}},
        {"a root beyond the doubles", {1e-300, 1e10, 1}},
        {"a root at the largest double", {1, kMax, 1}},
        {"a root past it by the rounding", {0.5, kMax, 1}},
        {"a root below the doubles, +0", {1e300, 1e150, 1e-300}},
        {"a subnormal root", {1e300, 1e150, 1e-160}},
        {"the smallest normal as a root", {1, -1, kMin}},
        {"a D below the doubles: one root", {1e-200, 1e-200, 1e-200}},
        {"a D beyond the doubles", {-kMax, kMax, kMax}},
        {"the smallest coefficients", {kMin, kMin, kMin}},
        {"the largest coefficients", {kMax, -kMax, -kMax}},
        {"an imaginary part beyond the doubles", {kMin, kMin, kMax}},
        {"a complex pair below the doubles", {kMax, kMin, kMin}},
        {"a near double root", {1, 0.2, 0.01}},
    };
    for (const auto& c : cases) ExpectSameRoots(c.k, c.what);
}

// A normal double: sign, a biased exponent within `spread` of `centre`
// (clamped to the normal range), and a significand short, random or a run
// of ones.
double MakeDouble(OperandSource& source, int centre, int spread) {
    const int biased = std::clamp(centre + source.Below(2 * spread + 1) - spread, 1, 2046);
    const uint64_t fraction = (source.Significand() >> 11) & ((uint64_t{1} << 52) - 1);
    return std::bit_cast<double>((source.Below(2) == 0 ? uint64_t{0} : uint64_t{1} << 63) |
                                 (static_cast<uint64_t>(biased) << 52) | fraction);
}

TEST(FindRootsOfNormalCoefficients, TakeTheGeneralStepsBitsOnRandomTriples) {
    OperandSource source(1500);
    for (int i = 0; i < 1000000; ++i) {
        Coefficients k;
        switch (i % 4) {
        case 0:  // anywhere
            k = {MakeDouble(source, 1023, 1023), MakeDouble(source, 1023, 1023), MakeDouble(source, 1023, 1023)};
            break;
        case 1: {  // b² and 4ac of one size: either sign of D, cancellation
            const int e = 1 + source.Below(2046);
            const int shift = source.Below(41) - 20;
            k = {MakeDouble(source, e + shift, 2), MakeDouble(source, e, 2), MakeDouble(source, e - shift, 2)};
            break;
        }
        case 2: {  // near a double root: c = b²/(4a) in doubles
            k = {MakeDouble(source, 1023, 500), MakeDouble(source, 1023, 500), 0};
            k.c = k.b * k.b / (4 * k.a);
            if (!std::isnormal(k.c)) k.c = 1;
            break;
        }
        default:  // roots near the doubles' edges
            k = {MakeDouble(source, 1023, 1023), MakeDouble(source, 1023, 1023), MakeDouble(source, 1023, 1023)};
            k.a = std::ldexp(std::fabs(k.a) < 1 ? 1.5 : 0.75, source.Below(2) == 0 ? 1000 : -1000);
            break;
        }
        ExpectSameRoots(k, "random");
    }
}

}  // namespace
}  // namespace kvur
