// SPDX-License-Identifier: MIT
#include "evaluation/extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>

#include "tests/support/expect_agreement.h"
#include "tests/support/extended_operands.h"
#include "tests/support/extended_testing.h"
#include "tests/support/hardware_comparison.h"

namespace kvur {
namespace {

using testsupport::Describe;
using testsupport::Hex;

using BinaryOperation = Extended (*)(Extended, Extended, FloatFlags&);

// Gives the one-operand RoundToInteger the two-operand signature of BinaryOperation, so its rows
// can sit in kBinaryCases beside the arithmetic. Those rows leave b as {}, and its value never
// reaches the rounding.
Extended RoundToIntegerIgnoringB(Extended a, Extended, FloatFlags& flags) {
    return RoundToInteger(a, flags);
}

// The integer bit, which this format stores explicitly. A normal value is significand / 2^63 ×
// 2^(exponent − 0x3fff), with the sign in the top bit of the first field. So {0x4000,
// 0xc000000000000000} is 1.5 × 2 = 3, and {0xc000, kTop} is −2.
constexpr uint64_t kTop = 0x8000000000000000;
// The largest significand. One step up from it carries into the exponent: {0x403d, kOnes} is 2^63
// − 0.5, and rounding it up gives {0x403e, kTop}.
constexpr uint64_t kOnes = 0xffffffffffffffff;
constexpr Extended kOne{0x3fff, kTop};
// Exponent field 0 has the same scale as field 1 but no integer bit, so the last bit here is worth
// 2^(1 − 16383 − 63) = 2^-16445. Sums of such values are multiples of it and therefore exact.
constexpr Extended kMinSubnormal{0x0000, 1};
// Exponent 0x7fff is kept for infinities and NaNs, so 0x7ffe is the last finite one.
constexpr Extended kMaxFinite{0x7ffe, kOnes};
// The integer bit must be set here too: {0x7fff, 0} is a different encoding, a pseudo-infinity,
// which the TimesFour cases cover separately.
constexpr Extended kInfinity{0x7fff, kTop};
// The quiet NaN expected from an invalid operation on operands that are not NaNs, such as inf −
// inf or 0 / 0. Its sign bit is set, as in the x87 default, so a positive NaN would not match.
constexpr Extended kDefaultNaN{0xffff, 0xc000000000000000};
constexpr FloatFlags kNone{};
constexpr FloatFlags kInexact{.inexact = true};
// Underflow comes together with inexact: a result that is tiny but exact raises neither, as the
// row for smallest normal / 2 expects.
constexpr FloatFlags kUnderflow{.underflow = true, .inexact = true};
// An overflowed result has been rounded to infinity, so it is inexact as well.
constexpr FloatFlags kOverflow{.overflow = true, .inexact = true};
constexpr FloatFlags kInvalid{.invalid = true};

// One row of the table: the operation, its operands, and the exact encoding and flags that must
// come back.
struct BinaryCase {
    const char* what;
    BinaryOperation operation;
    Extended a;
    Extended b;
    Extended expected;
    // The complete set of flags, not a minimum: a flag raised without need fails the row just as a
    // missing one does.
    FloatFlags flags;
};

// Hand-worked corners of rounding, range and the special values.
const BinaryCase kBinaryCases[] = {
    {"1 + 2^-64: a tie, kept even", Add, kOne, {0x3fbf, kTop}, kOne, kInexact},
    {"(1 + 2^-63) + 2^-64: a tie, rounded up to even", Add, {0x3fff, kTop | 1}, {0x3fbf, kTop},
     {0x3fff, kTop | 2}, kInexact},
    {"1 + 3·2^-66: below the tie", Add, kOne, {0x3fbe, 0xc000000000000000}, kOne, kInexact},
    {"1 + 5·2^-66: above the tie", Add, kOne, {0x3fbf, 0xa000000000000000}, {0x3fff, kTop | 1},
     kInexact},
    {"1 − 2^-65: a tie below 1, rounded to even 1", Subtract, kOne, {0x3fbe, kTop}, kOne, kInexact},
    {"1 − 2^-64 is exact", Subtract, kOne, {0x3fbf, kTop}, {0x3ffe, kOnes}, kNone},
    {"x − x is +0", Subtract, {0xc005, 0x9999999999999999}, {0xc005, 0x9999999999999999}, {0, 0}, kNone},
    {"−0 + −0 is −0", Add, {0x8000, 0}, {0x8000, 0}, {0x8000, 0}, kNone},
    {"−0 − +0 is −0", Subtract, {0x8000, 0}, {0, 0}, {0x8000, 0}, kNone},
    {"+0 + −0 is +0", Add, {0, 0}, {0x8000, 0}, {0, 0}, kNone},
    {"subnormal sum is exact", Add, kMinSubnormal, kMinSubnormal, {0, 2}, kNone},
    {"a pseudo-denormal + 0 comes back in its normal encoding", Add, {0, kTop}, {0, 0},
     {0x0001, kTop}, kNone},
    {"0 − a pseudo-denormal likewise", Subtract, {0, 0}, {0, kTop | 1}, {0x8001, kTop | 1}, kNone},
    {"subnormals add up to the smallest normal", Add, {0, 0x4000000000000000},
     {0, 0x4000000000000000}, {0x0001, kTop}, kNone},
    {"largest finite + half an ulp: a tie rounds up into overflow", Add, kMaxFinite, {0x7fbe, kTop},
     kInfinity, kOverflow},
    {"largest finite + less than half an ulp", Add, kMaxFinite, {0x7fbd, kTop}, kMaxFinite, kInexact},
    {"inf − inf", Subtract, kInfinity, kInfinity, kDefaultNaN, kInvalid},
    {"1 / 3", Divide, kOne, {0x4000, 0xc000000000000000}, {0x3ffd, 0xaaaaaaaaaaaaaaab}, kInexact},
    {"2 / 3", Divide, {0x4000, kTop}, {0x4000, 0xc000000000000000}, {0x3ffe, 0xaaaaaaaaaaaaaaab},
     kInexact},
    {"−1 / 0", Divide, {0xbfff, kTop}, {0, 0}, {0xffff, kTop}, {.divideByZero = true}},
    {"0 / 0", Divide, {0, 0}, {0, 0}, kDefaultNaN, kInvalid},
    {"inf / inf", Divide, kInfinity, kInfinity, kDefaultNaN, kInvalid},
    {"0 × inf", Multiply, {0x8000, 0}, kInfinity, kDefaultNaN, kInvalid},
    {"−0 × 5 is −0", Multiply, {0x8000, 0}, {0x4001, 0xa000000000000000}, {0x8000, 0}, kNone},
    {"smallest subnormal / 2: a tie, kept even at 0", Divide, kMinSubnormal, {0x4000, kTop}, {0, 0},
     kUnderflow},
    {"smallest subnormal × 1.5: a tie, rounded up to even", Multiply, kMinSubnormal,
     {0x3fff, 0xc000000000000000}, {0, 2}, kUnderflow},
    {"smallest normal / 2 is an exact subnormal", Divide, {0x0001, kTop}, {0x4000, kTop},
     {0, 0x4000000000000000}, kNone},
    // 1.75 × 0x9249249249249249 / 2^64 = 1 − 2^-66, which rounds up to 1 at 64 bits.
    {"rounds up to the smallest normal, and would at 64 bits: not tiny", Multiply,
     {0x0001, 0xe000000000000000}, {0x3ffe, 0x9249249249249249}, {0x0001, kTop}, kInexact},
    {"rounds up to the smallest normal, but not at 64 bits: tiny", Multiply, {0x0001, kTop},
     {0x3ffe, kOnes}, {0x0001, kTop}, kUnderflow},
    {"largest finite × 2 overflows", Multiply, kMaxFinite, {0x4000, kTop}, kInfinity, kOverflow},
    {"quiet NaN + 1 keeps the NaN", Add, {0x7fff, 0xc000000000001234}, kOne,
     {0x7fff, 0xc000000000001234}, kNone},
    {"signaling NaN × 1 is made quiet", Multiply, kOne, {0xffff, 0x8000000000001234},
     {0xffff, 0xc000000000001234}, kInvalid},
    {"1 − NaN keeps the NaN's sign", Subtract, kOne, {0x7fff, 0xc000000000000001},
     {0x7fff, 0xc000000000000001}, kNone},
    {"two NaNs: the larger significand", Add, {0x7fff, 0xc000000000000001},
     {0xffff, 0xc000000000000002}, {0xffff, 0xc000000000000002}, kNone},
    {"2.5 → 2", RoundToIntegerIgnoringB, {0x4000, 0xa000000000000000}, {}, {0x4000, kTop}, kInexact},
    {"3.5 → 4", RoundToIntegerIgnoringB, {0x4000, 0xe000000000000000}, {}, {0x4001, kTop}, kInexact},
    {"−0.5 → −0", RoundToIntegerIgnoringB, {0xbffe, kTop}, {}, {0x8000, 0}, kInexact},
    {"0.75 → 1", RoundToIntegerIgnoringB, {0x3ffe, 0xc000000000000000}, {}, kOne, kInexact},
    {"1 stays", RoundToIntegerIgnoringB, kOne, {}, kOne, kNone},
    {"−1.5 → −2", RoundToIntegerIgnoringB, {0xbfff, 0xc000000000000000}, {}, {0xc000, kTop}, kInexact},
    {"2^62 + 1.5 → 2^62 + 2", RoundToIntegerIgnoringB, {0x403d, 0x8000000000000003}, {}, {0x403d, 0x8000000000000004}, kInexact},
    {"2^63 − 0.5 → 2^63", RoundToIntegerIgnoringB, {0x403d, kOnes}, {}, {0x403e, kTop}, kInexact},
    {"whole numbers stay", RoundToIntegerIgnoringB, {0x403e, kOnes}, {}, {0x403e, kOnes}, kNone},
    {"a subnormal → 0 without underflow", RoundToIntegerIgnoringB, kMinSubnormal, {}, {0, 0}, kInexact},
};

TEST(ExtendedCorners, BinaryOperations) {
    for (const BinaryCase& c : kBinaryCases) {
        // Declared inside the loop, so that flags raised by one row cannot reach the comparison of
        // the next.
        FloatFlags flags;
        const Extended result = c.operation(c.a, c.b, flags);
        // The encodings are compared, not the numeric values, so that the sign of a zero, the
        // payload of a NaN and a pseudo-denormal's exponent field all count.
        EXPECT_EQ(Hex(result), Hex(c.expected)) << c.what;
        EXPECT_EQ(Describe(flags), Describe(c.flags)) << c.what;
    }
}

// One narrowing to double. The low 11 of the 64 significand bits are dropped, so 0x400 in them is
// a tie: 0x…fbff leaves 0x3ff and rounds down to the largest double, while 0x…fc00 leaves exactly
// 0x400 and goes to the even neighbour, which is past the range.
struct DoubleCase {
    const char* what;
    Extended extended;
    // Held as bits because a NaN's payload and the sign of zero have to be stated exactly.
    uint64_t doubleBits;
    FloatFlags flags;
};

// The double range: largest finite value, overflow threshold, smallest
// subnormal, and the tininess of values next to the smallest normal.
const DoubleCase kDoubleCases[] = {
    {"largest double", {0x43fe, 0xfffffffffffff800}, 0x7fefffffffffffff, kNone},
    {"just below the overflow threshold", {0x43fe, 0xfffffffffffffbff}, 0x7fefffffffffffff, kInexact},
    {"(2 − 2^-53) × 2^1023 overflows", {0x43fe, 0xfffffffffffffc00}, 0x7ff0000000000000, kOverflow},
    {"−2^1024 overflows", {0xc3ff, kTop}, 0xfff0000000000000, kOverflow},
    {"1 + 2^-53: a tie, kept even", {0x3fff, 0x8000000000000400}, 0x3ff0000000000000, kInexact},
    {"1 + 3·2^-53: a tie, rounded up to even", {0x3fff, 0x8000000000000c00}, 0x3ff0000000000002,
     kInexact},
    {"smallest subnormal double", {0x3bcd, kTop}, 0x0000000000000001, kNone},
    {"half of it: a tie, kept even at 0", {0xbbcc, kTop}, 0x8000000000000000, kUnderflow},
    {"1.5 of it: a tie, rounded up", {0x3bcd, 0xc000000000000000}, 0x0000000000000002, kUnderflow},
    {"rounds to the smallest normal, and would at 53 bits: not tiny", {0x3c00, 0xfffffffffffffc00},
     0x0010000000000000, kInexact},
    {"rounds to the smallest normal, but not at 53 bits: tiny", {0x3c00, 0xfffffffffffffbff},
     0x0010000000000000, kUnderflow},
    {"−0 stays −0", {0x8000, 0}, 0x8000000000000000, kNone},
    {"an extended subnormal becomes +0", kMinSubnormal, 0, kUnderflow},
    {"infinity", kInfinity, 0x7ff0000000000000, kNone},
    {"a NaN keeps its sign and top payload", {0xffff, 0xc000000000000800}, 0xfff8000000000001, kNone},
    {"a signaling NaN is made quiet", {0x7fff, 0x8000000000000800}, 0x7ff8000000000001, kInvalid},
};

// Narrows each row and checks bits and flags, then uses the same table backwards, widening the
// doubles whose narrowing lost nothing.
TEST(ExtendedCorners, DoubleConversions) {
    for (const DoubleCase& c : kDoubleCases) {
        FloatFlags flags;
        // Compared through Hex because as doubles a NaN would differ from itself and −0 would
        // equal +0.
        EXPECT_EQ(Hex(DoubleFromExtended(c.extended, flags)), Hex(std::bit_cast<double>(c.doubleBits)))
            << c.what;
        EXPECT_EQ(Describe(flags), Describe(c.flags)) << c.what;
    }
    // Every double is an extended value; a round trip gives it back.
    for (const DoubleCase& c : kDoubleCases) {
        // Rows with a flag have lost bits or changed value, so widening could not restore them.
        // Infinity and the NaN raise no flag here but are left out by IsFinite. The largest
        // double, the smallest subnormal one and −0 remain.
        if (c.flags == kNone && IsFinite(c.extended)) {
            EXPECT_EQ(Hex(ExtendedFromDouble(std::bit_cast<double>(c.doubleBits))), Hex(c.extended))
                << c.what;
        }
    }
    // A subnormal double becomes normal here: 3 × 2^-1074 is 1.5 × 2^-1073, and 16383 − 1073 =
    // 15310 = 0x3bce.
    EXPECT_EQ(Hex(ExtendedFromDouble(DBL_TRUE_MIN * 3)), Hex(Extended{0x3bce, 0xc000000000000000}));
    // −2^-1022 has the exponent 16383 − 1022 = 0x3c01, and the sign bit makes it 0xbc01.
    EXPECT_EQ(Hex(ExtendedFromDouble(-DBL_MIN)), Hex(Extended{0xbc01, kTop}));
}

// The 64-bit significand holds any uint64_t exactly, so the way there and back must return the
// same number, and rounding a value that is already whole must change neither bits nor flags.
TEST(ExtendedCorners, Integers) {
    // The values at the top need all 64 bits: a conversion passing through double would turn kOnes
    // into 2^64.
    const uint64_t values[] = {0, 1, 2, 3, 10, 1000000007, kTop, kOnes - 1, kOnes};
    for (const uint64_t n : values) {
        const Extended x = ExtendedFromUInt64(n);
        EXPECT_EQ(UInt64FromIntegralExtended(x), n);
        FloatFlags flags;
        EXPECT_EQ(Hex(RoundToInteger(x, flags)), Hex(x)) << n;
        EXPECT_EQ(flags, kNone) << n;
    }
    EXPECT_EQ(Hex(ExtendedFromUInt64(0)), Hex(Extended{0, 0}));
    // 6 is 1.5 × 2^2, hence exponent 0x3fff + 2 and the two top bits set.
    EXPECT_EQ(Hex(ExtendedFromUInt64(6)), Hex(Extended{0x4001, 0xc000000000000000}));
    EXPECT_EQ(Hex(ExtendedFromUInt64(kOnes)), Hex(Extended{0x403e, kOnes}));
    // Outside the domain the answer is still defined: no shift past 63 places.
    EXPECT_EQ(UInt64FromIntegralExtended(Extended{0x3ffe, 0xc000000000000000}), 0u);  // 0.75
    // From exponent 0x403f on the value no longer fits 64 bits, and the expected answer is the
    // largest integer, for infinity too.
    EXPECT_EQ(UInt64FromIntegralExtended(Extended{0x403f, kTop}), kOnes);           // 2^64
    EXPECT_EQ(UInt64FromIntegralExtended(kInfinity), kOnes);
}

// The rounding straight to an integer against the rounding to a whole
// extended value and its reading: at the ends of its common case (1, just
// below 2^63), on ties on both sides, and outside it (below 1, 2^63 and up).
TEST(ExtendedCorners, RoundedIntegers) {
    // With exponent 0x3fff + e the lowest 63 − e bits are the fraction. At 0x403c, e is 61 and two
    // bits remain, so a final 2 is one half and a final 6 is 1.5. All values are non-negative and
    // below 2^64, which keeps the reference path within the integer's range.
    const Extended values[] = {
        {0x0000, 0},                    // 0
        kMinSubnormal,                  //
        {0x3ffe, kTop},                 // 0.5: a tie, to 0
        {0x3ffe, kOnes},                // just below 1
        kOne,                           // 1
        {0x3fff, 0xc000000000000000},   // 1.5: a tie, to 2
        {0x4000, 0xa000000000000000},   // 2.5: a tie, to 2
        {0x4000, 0xa000000000000001},   // just above 2.5
        {0x403c, 0x8000000000000002},   // 2^61 + 0.5: a tie, to 2^61
        {0x403c, 0x8000000000000006},   // 2^61 + 1.5: a tie, to 2^61 + 2
        {0x403d, kOnes},                // 2^63 − 0.5: a tie, up to 2^63
        {0x403d, 0xfffffffffffffffd},   // 2^63 − 1.5: a tie, to 2^63 − 2
        {0x403e, kTop},                 // 2^63, whole already
        {0x403e, kOnes},                // 2^64 − 1
    };
    for (const Extended x : values) {
        // Separate flags for the two paths, so the direct rounding must raise inexact by itself
        // where the two-step one does.
        FloatFlags direct, packed;
        EXPECT_EQ(UInt64FromRoundedExtended(x, direct), UInt64FromIntegralExtended(RoundToInteger(x, packed))) << Hex(x);
        EXPECT_EQ(Describe(direct), Describe(packed)) << Hex(x);
    }
}

// The exponent two up against the general multiply by 4, bits and flags:
// the values it takes (normal, up to the largest exponent that stays
// finite), and those it leaves to Multiply.
TEST(ExtendedCorners, TimesFourIsMultiplyByFour) {
    // Adding two to the exponent field is right only for normal values up to 0x7ffc. From 0x7ffd
    // the field would reach the reserved 0x7fff. For field 0, which is scaled like field 1, field
    // 2 would only double the value, and a zero would turn into an unnormal.
    const struct {
        const char* what;
        Extended a;
    } cases[] = {
        {"+0", {0x0000, 0}},
        {"−0", {0x8000, 0}},
        {"1", kOne},
        {"−1.5", {0xbfff, 0xc000000000000000}},
        {"the largest double", ExtendedFromDouble(DBL_MAX)},
        {"minus the largest double", ExtendedFromDouble(-DBL_MAX)},
        {"the smallest normal double", ExtendedFromDouble(DBL_MIN)},
        {"the smallest subnormal double, normal here", ExtendedFromDouble(DBL_TRUE_MIN)},
        {"a subnormal double, normal here", ExtendedFromDouble(DBL_TRUE_MIN * 12345)},
        {"the smallest normal extended", {0x0001, kTop}},
        {"the largest exponent that stays finite", {0x7ffc, kOnes}},
        {"one more: overflows", {0x7ffd, kTop}},
        {"the largest extended: overflows", kMaxFinite},
        {"the smallest subnormal extended", kMinSubnormal},
        {"a subnormal extended that becomes normal", {0x0000, 0x4000000000000001}},
        {"minus a subnormal extended", {0x8000, 0x2000000000000000}},
        {"a pseudo-denormal", {0x0000, kTop | 5}},
        {"+inf", kInfinity},
        {"−inf", {0xffff, kTop}},
        {"the default NaN", kDefaultNaN},
        {"a quiet NaN", {0x7fff, 0xc000000000000123}},
        {"a signaling NaN", {0x7fff, 0x8000000000000001}},
        {"a negative signaling NaN", {0xffff, 0x8000000000000abc}},
        {"an unnormal", {0x4000, 0x4000000000000000}},
        {"a pseudo-infinity", {0x7fff, 0}},
    };
    for (const auto& c : cases) {
        FloatFlags fast, general;
        // The general product is the reference, so no expected encodings are listed, and a new
        // case needs only its operand.
        EXPECT_EQ(Hex(TimesFour(c.a, fast)), Hex(Multiply(ExtendedFromUInt64(4), c.a, general))) << c.what;
        EXPECT_EQ(Describe(fast), Describe(general)) << c.what;
    }
}

// These functions work on the encoding: the sign is one bit, whatever the value, and the class
// follows from the exponent field and the significand.
TEST(ExtendedCorners, SignAndClass) {
    const Extended minusTwo{0xc000, kTop};
    EXPECT_EQ(Negate(minusTwo), (Extended{0x4000, kTop}));
    EXPECT_TRUE(IsNegative(minusTwo));
    // −0 counts as negative, unlike in a comparison with zero.
    EXPECT_TRUE(IsNegative(Extended{0x8000, 0}));
    EXPECT_TRUE(IsZero(Extended{0x8000, 0}));
    // Its exponent field is 0 just like that of zero, so the significand has to be looked at.
    EXPECT_FALSE(IsZero(kMinSubnormal));
    EXPECT_TRUE(IsFinite(kMaxFinite));
    EXPECT_FALSE(IsFinite(kInfinity));
    // The first field is 0xffff here, so the sign bit must be left out when the exponent is
    // compared with 0x7fff.
    EXPECT_FALSE(IsFinite(kDefaultNaN));
}

// Where long double is the x87 format, the hardware is the reference: each
// operation runs on a large sample of operands in software and on the x87
// unit, and the ten bytes of the result and the flags must agree.
#ifdef KVUR_X87_LONG_DOUBLE

using testsupport::AddOperands;
using testsupport::Comparison;
using testsupport::ExpectAgreement;
using testsupport::HardwareAdd;
using testsupport::HardwareDivide;
using testsupport::HardwareMultiply;
using testsupport::HardwareSubtract;
using testsupport::MultiplyOperands;
using testsupport::NarrowingOperand;
using testsupport::OperandSource;
using testsupport::RoundingOperand;
using testsupport::ScaledOperands;
using testsupport::WideningOperand;

// The least counts expected of the tallies below are set for this sample size; a smaller sample
// may miss them although software and hardware agree.
constexpr int kCases = 1'000'000;
// Fixed, so that each run draws the same operands and a reported mismatch can be reproduced.
constexpr uint64_t kSeed = 20240611;

// Where the hardware's results fell.
struct Tally {
    // The counts overlap: an inexact subnormal result adds to both subnormal and underflow, an
    // exact one to subnormal and exact.
    int subnormal = 0;
    int underflow = 0;
    int overflow = 0;
    int exact = 0;
    int invalid = 0;

    // Each condition adds 0 or 1. Exact means only that inexact is clear, so an invalid
    // operation's NaN is counted there too.
    void Count(const Comparison& c) {
        subnormal += c.subnormal;
        underflow += c.flags.underflow;
        overflow += c.flags.overflow;
        exact += !c.flags.inexact;
        invalid += c.flags.invalid;
    }
};

// Runs kCases cases of `compare` on operands from `operand`, in software
// and on the x87 unit, and tallies the hardware's results.
template <class Operand, class Compare>
Tally CompareOnOperands(const char* name, Operand operand, Compare compare) {
    // A new source from the same seed for each comparison, so the tests do not depend on the order
    // in which they run.
    OperandSource source(kSeed);
    Tally tally;
    ExpectAgreement(name, kSeed, kCases, [&] {
        const Comparison c = compare(operand(source));
        // Counted before the mismatch is returned, so a case that disagrees is in the tally too.
        tally.Count(c);
        return c.mismatch;
    });
    return tally;
}

// The two-operand form of CompareOnOperands: `pair` draws both operands at once. `software` and
// `hardware` have the same type, so exchanging them by mistake would still compile.
template <class Pair>
Tally CompareOperation(const char* name, BinaryOperation software, Pair pair, BinaryOperation hardware) {
    return CompareOnOperands(name, pair, [&](testsupport::Operands operands) {
        return testsupport::CompareBinary(software, hardware, operands.a, operands.b);
    });
}

// A sum of extended values below the normal range is exact (all are
// multiples of the smallest subnormal), so additions never underflow.
void ExpectSumsOverTheRange(const Tally& t) {
    EXPECT_EQ(t.underflow, 0);
    // The floors show that the operands really reached the edges of the range; without them,
    // agreement on easy operands alone would pass.
    EXPECT_GT(t.subnormal, 1000);
    EXPECT_GT(t.overflow, 1000);
    EXPECT_GT(t.exact, 10000);
}

TEST(ExtendedHardware, Add) { ExpectSumsOverTheRange(CompareOperation("Add", Add, AddOperands, HardwareAdd)); }

// Takes its operands from the same generator and seed as the test of Add, so both see the same
// pairs.
TEST(ExtendedHardware, Subtract) {
    ExpectSumsOverTheRange(CompareOperation("Subtract", Subtract, AddOperands, HardwareSubtract));
}

// Products, quotients and narrowed values: many subnormal, tiny, overflowing
// and exact ones.
void ExpectRoundingOverTheRange(const Tally& t) {
    // Subnormal and underflow are required separately, since neither implies the other: an exact
    // subnormal raises no underflow, and a tiny product rounded up to the smallest normal raises
    // it without being subnormal.
    EXPECT_GT(t.subnormal, 10000);
    EXPECT_GT(t.underflow, 10000);
    EXPECT_GT(t.overflow, 5000);
    EXPECT_GT(t.exact, 10000);
}

TEST(ExtendedHardware, Multiply) {
    ExpectRoundingOverTheRange(CompareOperation("Multiply", Multiply, MultiplyOperands, HardwareMultiply));
}

TEST(ExtendedHardware, Divide) {
    const Tally t = CompareOperation("Divide", Divide, ScaledOperands<-1>, HardwareDivide);
    ExpectRoundingOverTheRange(t);
    // Asks for enough of the invalid cases, such as 0 / 0 and inf / inf, which the shared check
    // does not look at.
    EXPECT_GT(t.invalid, 100);
}

TEST(ExtendedHardware, RoundToInteger) {
    const Tally t = CompareOnOperands("RoundToInteger", RoundingOperand, testsupport::CompareRoundToInteger);
    EXPECT_EQ(t.underflow, 0);  // a whole number is never tiny, and a subnormal becomes 0 without it
    // Makes sure that enough operands come through unrounded, not only those with a fraction to
    // lose.
    EXPECT_GT(t.exact, 10000);
}

// Overflow and underflow are those of the double range here, so they start far inside the extended
// one, at about 2^1024 and 2^-1022.
TEST(ExtendedHardware, DoubleFromExtended) {
    ExpectRoundingOverTheRange(
        CompareOnOperands("DoubleFromExtended", NarrowingOperand, testsupport::CompareDoubleFromExtended));
}

TEST(ExtendedHardware, ExtendedFromDouble) {
    // The tally is not checked: a finite double fits the wider format exactly, so there is no
    // rounding, underflow or overflow to ask for.
    CompareOnOperands("ExtendedFromDouble", WideningOperand,
                      [](uint64_t bits) { return testsupport::CompareExtendedFromDouble(std::bit_cast<double>(bits)); });
}

#endif

}  // namespace
}  // namespace kvur
