// SPDX-License-Identifier: MIT
#include "evaluation/scale.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>

#include "evaluation/power_tables.h"
#include "evaluation/uint128.h"
#include "tests/support/expect_agreement.h"
#include "tests/support/extended_operands.h"
#include "tests/support/extended_testing.h"
#include "tests/support/hardware_comparison.h"
#include "tests/support/random.h"

namespace kvur {
namespace {

using testsupport::Describe;
using testsupport::Hex;

constexpr Extended kOne{0x3fff, 0x8000000000000000};
constexpr Extended kTen{0x4002, 0xa000000000000000};
constexpr Extended kMaxFinite{0x7ffe, 0xffffffffffffffff};
constexpr Extended kMinSubnormal{0x0000, 1};
constexpr Extended kInfinity{0x7fff, 0x8000000000000000};
constexpr FloatFlags kNone{};
constexpr FloatFlags kInexact{.inexact = true};
constexpr FloatFlags kUnderflow{.underflow = true, .inexact = true};
constexpr FloatFlags kOverflow{.overflow = true, .inexact = true};

struct ScaleCase {
    const char* what;
    Extended x;
    int n;
    Extended expected;
    FloatFlags flags;
};

const ScaleCase kScaleCases[] = {
    {"n = 0 leaves x as it is", {0x4000, 0xc90fdaa22168c235}, 0, {0x4000, 0xc90fdaa22168c235}, kNone},
    {"n = 0 leaves a subnormal as it is", kMinSubnormal, 0, kMinSubnormal, kNone},
    {"10^27 is exact", kOne, 27, T1[27], kNone},
    // 10 × 10^32, each rounded, lies one unit above 10^33's nearest value,
    // 0xc5371912364ce305.
    {"1 × 10^33 takes two steps", kOne, 33, {0x406c, 0xc5371912364ce306}, kInexact},
    {"1 × 10^4932 fits", kOne, 4932, {0x7ffe, 0xd72cb2a95c7ef6cd}, kInexact},
    {"10 × 10^4932 overflows", kTen, 4932, kInfinity, kOverflow},
    {"1 × 10^-4951, below half the smallest subnormal, vanishes", kOne, -4951, {0, 0}, kUnderflow},
    {"beyond the tables: 10^-5120 gives +0", kMaxFinite, -5120, {0, 0}, kNone},
    {"beyond the tables: 10^INT_MIN gives +0", kOne, INT_MIN, {0, 0}, kNone},
};

TEST(ScaleByPowerOfTen, Corners) {
    for (const ScaleCase& c : kScaleCases) {
        FloatFlags flags;
        EXPECT_EQ(Hex(ScaleByPowerOfTen(c.x, c.n, flags)), Hex(c.expected)) << c.what;
        EXPECT_EQ(Describe(flags), Describe(c.flags)) << c.what;
    }
}

TEST(ScaleByPowerOfTen, EdgesOfTheTables) {
    // 10^-5119 still divides, by all three tables.
    FloatFlags flags;
    const Extended tiny = ScaleByPowerOfTen(kMaxFinite, -5119, flags);
    EXPECT_FALSE(IsZero(tiny)) << Hex(tiny);
    // 10^-4950 is a subnormal, about 2.7 units of the smallest, 3.6e-4951.
    flags = {};
    const Extended subnormal = ScaleByPowerOfTen(kOne, -4950, flags);
    EXPECT_EQ(Hex(subnormal), Hex(Extended{0, 3}));
    EXPECT_EQ(Describe(flags), Describe(kUnderflow));
    // 10^5119 still multiplies, by all three: the smallest subnormal,
    // 3.6e-4951, becomes about 3.6e168, 2^559.95.
    flags = {};
    const Extended lifted = ScaleByPowerOfTen(kMinSubnormal, 5119, flags);
    EXPECT_EQ(lifted.signExponent, 16383 + 559) << Hex(lifted);
    EXPECT_EQ(Describe(flags), Describe(kInexact));
}

// A whole number divided by T1 alone is taken straight; it must be the
// general scaling, bits and flags, at its edges: the largest wholes and the
// smallest, significands just below, at and above the divisor's (A < B, A =
// B, A > B decide the shift), exact and inexact quotients, quotients a hair
// off one half, the last power it takes (10^−31, T1's last and a rounded
// one) and those it hands on (10^0, 10^−32, which takes T2 too, and
// multiplications); then random ones for every power.
TEST(ScaleWholeByPowerOfTen, IsTheGeneralScaling) {
    constexpr uint64_t kAllOnes = UINT64_MAX;
    const uint64_t wholes[] = {
        1, 2, 3, 5, 7, 9, 10, 11, 99, 100, 101, 12345, 1234567890, 9999999999999999,
        kAllOnes, kAllOnes - 1, uint64_t{1} << 63, (uint64_t{1} << 63) - 1, (uint64_t{1} << 63) + 1,
        10000000000000000000u, 10000000000000000000u - 1, 10000000000000000000u + 1,
        7450580596923828125,  // 5^27, the odd part of 10^27
        (kAllOnes / 10) * 10 + 5, 15, 25, 125, 5000000000000000001,
    };
    const int powers[] = {-1, -2, -3, -9, -10, -19, -20, -27, -28, -30, -31, -32, -33, -64, 0, 1, 27, 31, 32};
    const auto expectGeneral = [](uint64_t whole, int n) {
        FloatFlags inPlace, general;
        const Extended value = ScaleWholeByPowerOfTen(whole, n, inPlace);
        ASSERT_EQ(Hex(value), Hex(ScaleByPowerOfTen(ExtendedFromUInt64(whole), n, general)))
            << whole << " × 10^" << n;
        ASSERT_EQ(Describe(inPlace), Describe(general)) << whole << " × 10^" << n;
    };
    for (const uint64_t whole : wholes) {
        for (const int n : powers) expectGeneral(whole, n);
        for (int k = 1; k < 32; ++k) {
            // Significands one below, at and one above 10^k's.
            const uint64_t b = T1[static_cast<std::size_t>(k)].significand;
            for (const uint64_t a : {b - 1, b, b + 1}) expectGeneral(a >> (whole % 16), -k);
        }
    }
    // Remainders half a unit from B / 2, for the odd significands of 10^29
    // and 10^30: A × 2^s ≡ (B ± 1) / 2 (mod B) when A ≡ ±2^−(s + 1), taken
    // below B for s = 64 and from B on for s = 63, where its top bit is set.
    for (const std::size_t k : {std::size_t{29}, std::size_t{30}}) {
        const uint64_t b = T1[k].significand;
        const auto half = [b](uint64_t x) { return UInt128::Product(x, (b + 1) / 2).DivideBy(b).remainder; };
        uint64_t inverse = 1;
        for (int s = 0; s <= 64; ++s) {
            inverse = half(inverse);  // 2^−(s + 1) mod B
            for (const uint64_t residue : {inverse, b - inverse}) {
                if (s == 64 && (residue >> 63) != 0) expectGeneral(residue, -static_cast<int>(k));
                if (s == 63 && residue <= kAllOnes - b) expectGeneral(b + residue, -static_cast<int>(k));
            }
        }
    }
    testsupport::Random random(2027);
    for (int i = 0; i < 100000; ++i) {
        expectGeneral(random.Next() >> random.Below(64), -static_cast<int>(random.Below(33)));
    }
    expectGeneral(0, -5);
}

#ifdef KVUR_X87_LONG_DOUBLE

// The tables' divisions by their prepared inverses are the plain ones, for
// operands of every kind and every exponent.
TEST(ScaleByPowerOfTen, DividesByTheTablesInversesAsByTheTables) {
    testsupport::OperandSource source(512);
    const auto expectSameQuotients = [&source](const auto& table, const auto& inverses, std::size_t first) {
        for (std::size_t k = first; k < table.size(); ++k) {
            for (int i = 0; i < 2000; ++i) {
                const Extended a = source.Any();
                FloatFlags plainFlags, preparedFlags;
                const Extended plain = Divide(a, table[k], plainFlags);
                const Extended prepared = Divide(a, table[k], inverses[k], preparedFlags);
                ASSERT_EQ(prepared, plain) << Hex(a) << " / " << Hex(table[k]);
                ASSERT_EQ(preparedFlags, plainFlags) << Hex(a) << " / " << Hex(table[k]);
            }
        }
    };
    expectSameQuotients(T1, T1Inverse, 0);
    expectSameQuotients(T2, T2Inverse, 1);
    expectSameQuotients(T3, T3Inverse, 1);
}

TEST(ScaleByPowerOfTen, AgreesWithTheHardwareSteps) {
    constexpr uint64_t kSeed = 20240612;
    testsupport::OperandSource source(kSeed);
    testsupport::ExpectAgreement("ScaleByPowerOfTen", kSeed, 200'000, [&] {
        const auto [x, n] = testsupport::ScalingOperands(source);
        return testsupport::CompareScale(x, n).mismatch;
    });
}

#endif

}  // namespace
}  // namespace kvur
