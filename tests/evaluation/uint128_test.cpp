// SPDX-License-Identifier: MIT
#include "evaluation/uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/random.h"

namespace kvur {
namespace {

// Checks 128-bit unsigned arithmetic in two layers. A typed suite holds every available
// implementation to literal answers, chosen where bits cross between the two 64-bit halves, and
// checks division by a precomputed inverse against ordinary division. Where the compiler has its
// own 128-bit type, a second layer runs the portable class and the native one on the same grid of
// edge and random operands and demands equal results. Values of either class are reduced to a
// plain pair of halves before most comparisons, so one table or assertion serves both.
constexpr uint64_t kOnes = 0xffffffffffffffff;
constexpr uint64_t kTop = 0x8000000000000000;

// Common ground between the implementations: the defaulted comparison needs both halves equal, and
// the order high, low is what every braced expectation below relies on.
struct Halves {
    uint64_t high;
    uint64_t low;
    friend bool operator==(const Halves&, const Halves&) = default;
};

// Needs just High() and Low() from T, so results of unrelated classes become comparable.
template <class T>
Halves Split(T value) {
    return {value.High(), value.Low()};
}

// Written out by hand, so that they also hold where the portable type is the
// only one.
template <class T>
class UInt128Known : public ::testing::Test {};

#ifdef __SIZEOF_INT128__
using Implementations = ::testing::Types<PortableUInt128, NativeUInt128>;
#else
using Implementations = ::testing::Types<PortableUInt128>;
#endif
// Instantiates every TYPED_TEST below once for each type in the list, so a new implementation is
// covered by adding it there.
TYPED_TEST_SUITE(UInt128Known, Implementations);

TYPED_TEST(UInt128Known, ProductsAtTheExtremes) {
    using T = TypeParam;
    // The table aims at the carries between 32-bit partial products. For example 2^63 · 6 = 3 ·
    // 2^64, which leaves the low half empty, and (2^64 − 1)(2^32 + 1) = 2^96 + 2^64 − 2^32 − 1,
    // whose high half is 2^32.
    struct Case {
        uint64_t a, b;
        Halves product;
    } const cases[] = {
        {0, kOnes, {0, 0}},
        {1, kOnes, {0, kOnes}},
        {kOnes, kOnes, {kOnes - 1, 1}},                 // (2^64 − 1)^2 = 2^128 − 2^65 + 1
        {kTop, kTop, {uint64_t{1} << 62, 0}},            // 2^126
        {kTop, 6, {3, 0}},
        {0xffffffff, 0xffffffff, {0, 0xfffffffe00000001}},  // each 32-bit half alone
        {0x100000000, 0x100000000, {1, 0}},              // 2^32 · 2^32 carries into the high half
        {kOnes, 0x100000001, {0x100000000, 0xfffffffeffffffff}},  // carries through the middle column
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Split(T::Product(c.a, c.b)), c.product) << std::hex << c.a << " × " << c.b;
    }
}

TYPED_TEST(UInt128Known, ShiftsAcrossTheHalves) {
    using T = TypeParam;
    // Both end bits are set and the nibbles vary, so a lost or misplaced bit shows: a shift by 127
    // either way must leave just the one surviving end bit.
    const T x = T::FromHalves(0x8123456789abcdef, 0xfedcba9876543211);
    struct Case {
        // Counts 0 and 64 matter because joining halves with a complementary shift of 64 − n would
        // there shift a 64-bit word by its full width, which C++ leaves undefined.
        int n;
        Halves left, right;
    } const cases[] = {
        {0, {0x8123456789abcdef, 0xfedcba9876543211}, {0x8123456789abcdef, 0xfedcba9876543211}},
        {4, {0x123456789abcdeff, 0xedcba98765432110}, {0x08123456789abcde, 0xffedcba987654321}},
        {63, {0xff6e5d4c3b2a1908, 0x8000000000000000}, {0x0000000000000001, 0x02468acf13579bdf}},
        {64, {0xfedcba9876543211, 0x0000000000000000}, {0x0000000000000000, 0x8123456789abcdef}},
        {65, {0xfdb97530eca86422, 0x0000000000000000}, {0x0000000000000000, 0x4091a2b3c4d5e6f7}},
        {127, {0x8000000000000000, 0x0000000000000000}, {0x0000000000000000, 0x0000000000000001}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Split(x << c.n), c.left) << "<< " << c.n;
        EXPECT_EQ(Split(x >> c.n), c.right) << ">> " << c.n;
        // The shortcut must equal the low half of the full shift, also from 64 on, where the bits
        // come from the high half: for n = 65 it is 0x8123456789abcdef >> 1.
        EXPECT_EQ(x.LowShiftedRight(c.n), c.right.low) << ">> " << c.n;
    }
    T y = T{1};
    y <<= 64;
    EXPECT_EQ(Split(y), (Halves{1, 0}));
}

TYPED_TEST(UInt128Known, CarriesAndBorrowsOfTheLowHalf) {
    using T = TypeParam;
    EXPECT_EQ(Split(T{kOnes} + T{1}), (Halves{1, 0}));
    // 2 · (2^64 − 1) = 2^65 − 2, so the carry goes up while the low half stays nonzero.
    EXPECT_EQ(Split(T{kOnes} + T{kOnes}), (Halves{1, kOnes - 1}));
    EXPECT_EQ(Split(T::FromHalves(kOnes, kOnes) + T{1}), (Halves{0, 0}));  // modulo 2^128
    EXPECT_EQ(Split(T::FromHalves(1, 0) - T{1}), (Halves{0, kOnes}));
    EXPECT_EQ(Split(T{0} - T{1}), (Halves{kOnes, kOnes}));
    // Equal low halves must not borrow: an off-by-one comparison there would give a high half of
    // 2.
    EXPECT_EQ(Split(T::FromHalves(5, 3) - T::FromHalves(2, 3)), (Halves{3, 0}));
    T z = T{kOnes};
    ++z;
    EXPECT_EQ(Split(z), (Halves{1, 0}));
}

TYPED_TEST(UInt128Known, ComparesTheHighHalfFirst) {
    using T = TypeParam;
    // The low halves are ordered the opposite way here, so comparing them first would fail.
    EXPECT_LT(T::FromHalves(0, kOnes), T::FromHalves(1, 0));
    EXPECT_GT(T::FromHalves(1, 0), T{kOnes});
    EXPECT_LT(T::FromHalves(1, 1), T::FromHalves(1, 2));
    EXPECT_EQ(T::FromHalves(7, 9), T::FromHalves(7, 9));
    EXPECT_NE(T::FromHalves(7, 9), T::FromHalves(9, 7));
    // The two halves give different results, which exposes an operator that swaps them or uses one
    // twice.
    EXPECT_EQ(Split(T::FromHalves(0xf0, 0x0f) & T::FromHalves(0x3c, 0x3c)), (Halves{0x30, 0x0c}));
    EXPECT_EQ(Split(T::FromHalves(0xf0, 0x0f) | T::FromHalves(0x3c, 0x3c)), (Halves{0xfc, 0x3f}));
}

TYPED_TEST(UInt128Known, CountsLeadingZeros) {
    using T = TypeParam;
    EXPECT_EQ(T::FromHalves(kTop, 0).LeadingZeros(), 0);
    EXPECT_EQ(T::FromHalves(1, 0).LeadingZeros(), 63);
    EXPECT_EQ(T{kTop}.LeadingZeros(), 64);
    EXPECT_EQ(T{1}.LeadingZeros(), 127);
    // Zero has no set bit to find; the answer is the full width, 64 for each empty half.
    EXPECT_EQ(T{0}.LeadingZeros(), 128);
}

TYPED_TEST(UInt128Known, DividesByASixtyFourBitNumber) {
    using T = TypeParam;
    // Each dividend's high half is below the divisor, which is what keeps the quotient within 64
    // bits. In the first case 5 · 2^64 / 8 = 5 · 2^61 = 0xa000000000000000, and the 7 is left
    // over.
    struct Case {
        Halves dividend;
        uint64_t divisor;
        uint64_t quotient, remainder;
    } const cases[] = {
        {{5, 7}, 8, 0xa000000000000000, 7},
        {{0, 100}, 7, 14, 2},
        {{kOnes - 1, kOnes}, kOnes, kOnes, kOnes - 1},  // the largest quotient
        {{kTop - 1, kOnes}, kTop, kOnes, kTop - 1},     // partial remainders past 2^63
        {{kOnes - 1, 1}, kOnes, kOnes, 0},              // (2^64 − 1)^2, exact
        {{0, kOnes}, 1, kOnes, 0},
    };
    for (const Case& c : cases) {
        const Quotient64 q = T::FromHalves(c.dividend.high, c.dividend.low).DivideBy(c.divisor);
        EXPECT_EQ(q.quotient, c.quotient) << std::hex << c.dividend.high << ":" << c.dividend.low;
        EXPECT_EQ(q.remainder, c.remainder) << std::hex << c.dividend.high << ":" << c.dividend.low;
    }
}

// Both values fit floor((2^128 − 1) / d) − 2^64: for d = 2^63 that is 2^65 − 1 − 2^64 = 2^64 − 1,
// and for d = 2^64 − 1 it is 2^64 + 1 − 2^64 = 1.
static_assert(InverseOf(kTop) == kOnes && InverseOf(kOnes) == 1);

// Division by a precomputed inverse gives what DivideBy gives, at the
// corrections' edges (the largest high halves, low halves of all ones or
// zeros) and for random operands.
TYPED_TEST(UInt128Known, DividesByTheInverseAsByTheDivisor) {
    using T = TypeParam;
    testsupport::Random random(2027);
    // Every divisor has its top bit set. Below 2^63 the inverse, as computed above, would no
    // longer fit 64 bits.
    std::vector<uint64_t> divisors = {kTop, kTop + 1, kOnes, kOnes - 1, 0xcccccccccccccccd,
                                      0x927ee4e60fa9962f, 0x8109443870cddd7d};
    // Setting the top bit keeps the random divisors in that range too.
    for (int i = 0; i < 40; ++i) divisors.push_back(random.Next() | kTop);
    for (uint64_t divisor : divisors) {
        const uint64_t inverse = InverseOf(divisor);
        std::vector<Halves> dividends;
        // Quotients whose estimate is still one short after the first
        // correction: the second one is needed (found by search).
        if (divisor == 0x927ee4e60fa9962f) dividends.push_back({0x927ee4e60fa995f9, 0xdd0c999c742ec185});
        if (divisor == 0x8109443870cddd7d) dividends.push_back({0x3993e4936ae70257, 0xdf2599e78de01065});
        // No high half reaches the divisor, so all quotients fit. The extreme pair, divisor − 1
        // over all ones, is divisor · 2^64 − 1 and must give quotient 2^64 − 1 and remainder
        // divisor − 1.
        for (uint64_t high : {uint64_t{0}, uint64_t{1}, divisor / 2, divisor - 1, random.Below(divisor)}) {
            for (uint64_t low : {uint64_t{0}, uint64_t{1}, kTop, kOnes, random.Next()}) dividends.push_back({high, low});
        }
        for (const Halves& n : dividends) {
            const T dividend = T::FromHalves(n.high, n.low);
            // The reference is the same type's DivideBy, itself held to fixed answers in the test
            // before.
            const Quotient64 expected = dividend.DivideBy(divisor);
            const Quotient64 q = DivideByInverse(dividend, divisor, inverse);
            ASSERT_EQ(q.quotient, expected.quotient) << std::hex << n.high << ":" << n.low << " / " << divisor;
            ASSERT_EQ(q.remainder, expected.remainder) << std::hex << n.high << ":" << n.low << " / " << divisor;
        }
    }
}

#ifdef __SIZEOF_INT128__
// Operands that reach the edges: each half 0, 1, 2^63 − 1, 2^63, 2^64 − 1,
// 2^32 ± 1, and random ones.
std::vector<Halves> Operands() {
    const uint64_t edges[] = {0, 1, kTop - 1, kTop, kOnes, 0xffffffff, 0x100000000, 0x100000001};
    std::vector<Halves> operands;
    // All 64 pairings of the edges are taken, so an extreme half also meets an empty one; with the
    // random ones this makes 264 operands.
    for (uint64_t high : edges) {
        for (uint64_t low : edges) operands.push_back({high, low});
    }
    testsupport::Random random(128);
    for (int i = 0; i < 200; ++i) operands.push_back({random.Next(), random.Next()});
    return operands;
}

// Both wrappers start from the same halves, so a mismatch can come only from the classes.
PortableUInt128 Portable(Halves h) { return PortableUInt128::FromHalves(h.high, h.low); }
NativeUInt128 Native(Halves h) { return NativeUInt128::FromHalves(h.high, h.low); }

TEST(UInt128Portable, ShiftsAsTheCompilersType) {
    for (const Halves& x : Operands()) {
        // Stops at 127, since shifting the native type by its full width of 128 is undefined.
        for (int n = 0; n < 128; ++n) {
            ASSERT_EQ(Split(Portable(x) << n), Split(Native(x) << n)) << n;
            ASSERT_EQ(Split(Portable(x) >> n), Split(Native(x) >> n)) << n;
            // Both classes' shortcuts are measured against the native full shift, not against each
            // other.
            ASSERT_EQ(Portable(x).LowShiftedRight(n), (Native(x) >> n).Low()) << n;
            ASSERT_EQ(Native(x).LowShiftedRight(n), (Native(x) >> n).Low()) << n;
        }
    }
}

TEST(UInt128Portable, SumsDifferencesAndComparisonsAsTheCompilersType) {
    const std::vector<Halves> operands = Operands();
    for (const Halves& a : operands) {
        // Taking every ordered pair brings in each operand with itself, for equality, and both
        // orders of a difference, one of which wraps modulo 2^128 when the operands differ.
        for (const Halves& b : operands) {
            ASSERT_EQ(Split(Portable(a) + Portable(b)), Split(Native(a) + Native(b)));
            ASSERT_EQ(Split(Portable(a) - Portable(b)), Split(Native(a) - Native(b)));
            ASSERT_EQ(Split(Portable(a) & Portable(b)), Split(Native(a) & Native(b)));
            ASSERT_EQ(Split(Portable(a) | Portable(b)), Split(Native(a) | Native(b)));
            ASSERT_EQ(Portable(a) <=> Portable(b), Native(a) <=> Native(b));
        }
    }
}

TEST(UInt128Portable, ProductsAndQuotientsAsTheCompilersType) {
    const std::vector<Halves> operands = Operands();
    for (const Halves& a : operands) {
        for (const Halves& b : operands) {
            ASSERT_EQ(Split(PortableUInt128::Product(a.low, b.high)),
                      Split(NativeUInt128::Product(a.low, b.high)));
            // This also passes over a zero divisor, because no unsigned high half is below 0.
            if (a.high >= b.low) continue;  // the quotient would not fit 64 bits
            const Quotient64 p = Portable(a).DivideBy(b.low);
            const Quotient64 n = Native(a).DivideBy(b.low);
            ASSERT_EQ(p.quotient, n.quotient);
            ASSERT_EQ(p.remainder, n.remainder);
        }
    }
}
#endif

}  // namespace
}  // namespace kvur
