// SPDX-License-Identifier: MIT
// SquareRoot against MPFR's correctly rounded square root at 64 bits, to
// nearest even, on positive operands across the whole range, subnormals
// and significands near the rounding boundaries included.
#include <gtest/gtest.h>

#include "evaluation/extended.h"
#include "tests/precision/mpfr_value.h"
#include "tests/support/extended_operands.h"
#include "tests/support/extended_testing.h"

namespace kvur {
namespace {

using testsupport::Hex;
using testsupport::Mpfr;

TEST(SquareRootPrecision, CorrectlyRoundedAt64Bits) {
    testsupport::OperandSource source(20270106);
    int inexact = 0;
    int compared = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        Extended a = source.Any();
        a.signExponent &= 0x7fff;
        if (!IsFinite(a) || IsZero(a) || ((a.signExponent != 0) && (a.significand >> 63) == 0)) continue;
        Mpfr x(64);
        Mpfr root(64);
        testsupport::SetExtended(x, a);
        const int ternary = mpfr_sqrt(root, x, MPFR_RNDN);
        FloatFlags flags;
        const Extended got = SquareRoot(a, flags);
        ++compared;
        inexact += ternary != 0;
        ASSERT_EQ(Hex(got), Hex(testsupport::ExtendedOf(root))) << "√" << Hex(a);
        ASSERT_EQ(flags.inexact, ternary != 0) << "√" << Hex(a);
    }
    EXPECT_GT(compared, 800'000);
    EXPECT_GT(inexact, compared / 2);
    EXPECT_LT(inexact, compared);  // some exact squares among them (the short significands)
}

}  // namespace
}  // namespace kvur
