// SPDX-License-Identifier: MIT
// SquareRoot: the special values, exact squares (no rounding, no flag) and
// their neighbours, on every CPU; where long double is the x87 format, a
// million operands against the x87's own FSQRT.
#include <gtest/gtest.h>

#include <cstdint>

#include "evaluation/extended.h"
#include "tests/support/expect_agreement.h"
#include "tests/support/extended_operands.h"
#include "tests/support/extended_testing.h"
#include "tests/support/hardware_comparison.h"
#include "tests/support/random.h"

namespace kvur {
namespace {

using testsupport::Describe;
using testsupport::Hex;

constexpr uint64_t kTop = 0x8000000000000000;
constexpr uint64_t kOnes = 0xffffffffffffffff;
constexpr Extended kDefaultNaN{0xffff, 0xc000000000000000};
constexpr FloatFlags kNone{};
constexpr FloatFlags kInexact{.inexact = true};
constexpr FloatFlags kInvalid{.invalid = true};

struct RootCase {
    const char* what;
    Extended a;
    Extended expected;
    FloatFlags flags;
};

const RootCase kRootCases[] = {
    {"+0", {0, 0}, {0, 0}, kNone},
    {"-0 stays -0", {0x8000, 0}, {0x8000, 0}, kNone},
    {"+inf", {0x7fff, kTop}, {0x7fff, kTop}, kNone},
    {"-inf is invalid", {0xffff, kTop}, kDefaultNaN, kInvalid},
    {"-1 is invalid", {0xbfff, kTop}, kDefaultNaN, kInvalid},
    {"the smallest negative subnormal is invalid", {0x8000, 1}, kDefaultNaN, kInvalid},
    {"a quiet NaN passes", {0x7fff, 0xc000000000000123}, {0x7fff, 0xc000000000000123}, kNone},
    {"a signaling NaN is made quiet", {0x7fff, 0x8000000000000123}, {0x7fff, 0xc000000000000123}, kInvalid},
    {"an unnormal is invalid", {0x3fff, 0x4000000000000000}, kDefaultNaN, kInvalid},
    {"1", {0x3fff, kTop}, {0x3fff, kTop}, kNone},
    {"4", {0x4001, kTop}, {0x4000, kTop}, kNone},
    {"2: √2 = 1.0110101000001001111001100110011111110011101111001100|1001..., rounded down",
     {0x4000, kTop}, {0x3fff, 0xb504f333f9de6484}, kInexact},
    {"0.5", {0x3ffe, kTop}, {0x3ffe, 0xb504f333f9de6484}, kInexact},
    {"3", {0x4000, 0xc000000000000000}, {0x3fff, 0xddb3d742c265539e}, kInexact},
    {"the largest finite", {0x7ffe, kOnes}, {0x5ffe, kOnes}, kInexact},
    {"2^-16445, the smallest subnormal: exactly 2^-8222.5 rounded", {0, 1}, {0x1fe0, 0xb504f333f9de6484},
     kInexact},
    {"2^-16444, a subnormal power of four", {0, 2}, {0x1fe1, kTop}, kNone},
    {"a pseudo-denormal is read as 2^-16382", {0, kTop}, {0x2000, kTop}, kNone},
};

TEST(SquareRootCorners, Table) {
    for (const RootCase& c : kRootCases) {
        FloatFlags flags;
        const Extended got = SquareRoot(c.a, flags);
        EXPECT_EQ(Hex(got), Hex(c.expected)) << c.what;
        EXPECT_EQ(Describe(flags), Describe(c.flags)) << c.what;
    }
}

// s² for s of 32 bits, at any even power of two, has the root s exactly
// and no flag. A 64-bit s² ± one unit in its last place has the root
// s·2^32 ± 2^31/s − …, with 2^31/s in (1/2, 1]: inexact, and one unit of
// the root's last place away from s·2^32.
TEST(SquareRootCorners, ExactSquaresAndTheirNeighbours) {
    testsupport::Random random(20270104);
    for (int i = 0; i < 100'000; ++i) {
        const uint64_t s = (random.Next() >> 32) | (uint64_t{1} << 31);  // 32 bits, the top one set
        const uint64_t square = s * s;  // 63 or 64 bits
        const int shift = std::countl_zero(square);
        const int power = random.Between(-8000, 8000);  // √ of 2^(2·power) is 2^power
        const Extended a{static_cast<uint16_t>(kExtendedBias + 63 - shift + 2 * power), square << shift};
        const Extended root{static_cast<uint16_t>(kExtendedBias + 31 + power), s << 32};
        FloatFlags flags;
        ASSERT_EQ(Hex(SquareRoot(a, flags)), Hex(root)) << "s = " << s << ", power " << power;
        ASSERT_EQ(Describe(flags), Describe(kNone)) << "s = " << s;
        if (shift == 0) {  // a 64-bit square: its neighbours differ from it in the last place
            for (const int step : {1, -1}) {
                FloatFlags near;
                const Extended neighbour{a.signExponent, square + static_cast<uint64_t>(step)};
                const Extended expected{root.signExponent, root.significand + static_cast<uint64_t>(step)};
                ASSERT_EQ(Hex(SquareRoot(neighbour, near)), Hex(expected)) << "s = " << s;
                ASSERT_EQ(Describe(near), Describe(kInexact)) << "s = " << s;
            }
        }
    }
}

#ifdef KVUR_X87_LONG_DOUBLE

Extended HardwareSquareRoot(Extended a, Extended, FloatFlags& flags) {
    return testsupport::HardwareBinary(a, a, flags, [] {
        long double x = testsupport::hardwareA;
        asm("fsqrt" : "+t"(x));
        testsupport::hardwareResult = x;
    });
}

Extended SoftwareSquareRoot(Extended a, Extended, FloatFlags& flags) { return SquareRoot(a, flags); }

TEST(SquareRootHardware, AgreesWithFsqrt) {
    constexpr uint64_t kSeed = 20270105;
    testsupport::OperandSource source(kSeed);
    int exact = 0;
    testsupport::ExpectAgreement("SquareRoot", kSeed, 1'000'000, [&] {
        // Half of them positive finite; the rest anything, NaNs and unnormals too.
        Extended a = source.Any();
        if (source.Below(2) == 0 && IsFinite(a)) a.signExponent &= 0x7fff;
        const testsupport::Comparison c =
            testsupport::CompareBinary(SoftwareSquareRoot, HardwareSquareRoot, a, a);
        exact += !c.flags.inexact && !c.flags.invalid;
        return c.mismatch;
    });
    EXPECT_GT(exact, 1000);
}

#endif

}  // namespace
}  // namespace kvur
