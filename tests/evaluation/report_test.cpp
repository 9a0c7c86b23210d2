// SPDX-License-Identifier: MIT
#include "evaluation/report.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>

#include "evaluation/discriminant.h"
#include "evaluation/extended.h"
#include "text/utf8.h"

namespace kvur {
namespace {

const std::string kTwoRoots = "Уравнение имеет два корня";
const std::string kOneRoot = "Уравнение имеет один корень";
const std::string kNoRoots = "Уравнение не имеет  корней";

struct Evaluation {
    const char* a;
    const char* b;
    const char* c;
    const char* report;
    const std::string& verdict;
};

// Both texts as a command forms them: the typed texts, and D computed from them.
void ExpectTexts(const Evaluation& e, char separator = '.') {
    SCOPED_TRACE(e.report);
    const double d = ComputeDiscriminant(ReadCoefficients(e.a, e.b, e.c, separator));
    EXPECT_EQ(DiscriminantReport(e.a, e.b, e.c, d, separator), e.report);
    EXPECT_EQ(RootVerdict(d), e.verdict);
}

TEST(DiscriminantReport, JoinsTheTypedTextsAndD) {
    const Evaluation cases[] = {
        {"1", "5", "6", "D=5*5-4*1*6=1", kTwoRoots},
        {"1", "2", "1", "D=2*2-4*1*1=0", kOneRoot},
        {"2", "1", "3", "D=1*1-4*2*3=-23", kNoRoots},
        {"1", "-3", "2", "D=-3*-3-4*1*2=1", kTwoRoots},
        {"-1", "0", "1", "D=0*0-4*-1*1=4", kTwoRoots},
        {"1", "+5.0", "6", "D=+5.0*+5.0-4*1*6=1", kTwoRoots},
        {"1", "1e2", "1", "D=1e2*1e2-4*1*1=9996", kTwoRoots},
        {"1", " 2", "1", "D= 2* 2-4*1*1=0", kOneRoot},
        {"1", ".", "1", "D=.*.-4*1*1=-4", kNoRoots},
        {"0", "3", "7", "D=3*3-4*0*7=9", kTwoRoots},
        {"0", "0", "0", "D=0*0-4*0*0=0", kOneRoot},
        {"1", "3.3", "2.7225", "D=3.3*3.3-4*1*2.7225=-1.74079500814273E-15", kNoRoots},
        {"3", "0.1", "0", "D=0.1*0.1-4*3*0=0.01", kTwoRoots},
        {"1e-200", "0", "1e-200", "D=0*0-4*1e-200*1e-200=0", kOneRoot},
        {"0", "1e-160", "0", "D=1e-160*1e-160-4*0*0=9.99988867182683E-321", kTwoRoots},
        {"1", "1e8", "1", "D=1e8*1e8-4*1*1=1E16", kTwoRoots},
    };
    for (const Evaluation& e : cases) ExpectTexts(e);
}

TEST(DiscriminantReport, ReadsAndWritesTheGivenSeparator) {
    ExpectTexts({"1", "2,5", "1", "D=2,5*2,5-4*1*1=2,25", kTwoRoots}, ',');
    ExpectTexts({"1", "2.5", "1", "D=2.5*2.5-4*1*1=2.25", kTwoRoots}, '.');
    ExpectTexts({"1", "1", "1e-1", "D=1*1-4*1*1e-1=0;6", kTwoRoots}, ';');
}

TEST(RootVerdict, FollowsTheSignOfDAlone) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double d;
        const std::string& verdict;
    } cases[] = {
        {0.0, kOneRoot},
        {-0.0, kOneRoot},
        {std::numeric_limits<double>::denorm_min(), kTwoRoots},
        {-std::numeric_limits<double>::denorm_min(), kNoRoots},
        {DBL_MAX, kTwoRoots},
        {inf, kTwoRoots},
        {-inf, kNoRoots},
        // Unordered holds as both "equal" and "less"; the later test wins.
        {std::numeric_limits<double>::quiet_NaN(), kNoRoots},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(RootVerdict(c.d), c.verdict);
    }
}

// The verdict reads the sign and class from the double's bits; the widened
// value's own class and sign give the same order, at every edge between
// the classes.
TEST(RootVerdict, OrdersAsTheWidenedValueDoes) {
    const uint64_t edges[] = {
        0x0000000000000000, 0x0000000000000001, 0x000fffffffffffff, 0x0010000000000000,
        0x7fefffffffffffff, 0x7ff0000000000000, 0x7ff0000000000001, 0x7ff7ffffffffffff,
        0x7ff8000000000000, 0x7fffffffffffffff,
    };
    for (const uint64_t magnitude : edges) {
        for (const uint64_t sign : {uint64_t{0}, uint64_t{1} << 63}) {
            const double d = std::bit_cast<double>(sign | magnitude);
            const Extended x = ExtendedFromDouble(d);
            const std::string& widened = IsNaN(x)        ? kNoRoots
                                         : IsZero(x)     ? kOneRoot
                                         : IsNegative(x) ? kNoRoots
                                                         : kTwoRoots;
            EXPECT_EQ(RootVerdict(d), widened) << std::hex << (sign | magnitude);
        }
    }
}

// The verdict as a value names the text of its sign.
TEST(RootVerdict, ValueNamesItsText) {
    const struct {
        double d;
        Verdict verdict;
        const std::string& text;
    } cases[] = {
        {1, Verdict::TwoRoots, kTwoRoots},
        {0, Verdict::OneRoot, kOneRoot},
        {-0.0, Verdict::OneRoot, kOneRoot},
        {-1, Verdict::NoRoots, kNoRoots},
        {std::numeric_limits<double>::quiet_NaN(), Verdict::NoRoots, kNoRoots},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(VerdictOf(c.d), c.verdict);
        EXPECT_EQ(VerdictText(c.verdict), c.text);
    }
}

// The lengths in characters guard the verdicts against a lost or an added
// blank, apart from the texts above.
TEST(RootVerdict, TextsHaveTheirLengths) {
    EXPECT_EQ(Utf8CharacterCount(RootVerdict(0)), 27u);
    EXPECT_EQ(Utf8CharacterCount(RootVerdict(1)), 25u);
    EXPECT_EQ(Utf8CharacterCount(RootVerdict(-1)), 26u);
    EXPECT_EQ(RootVerdict(-1).size(), 48u);  // 22 letters of two bytes and 4 blanks
}

}  // namespace
}  // namespace kvur
