// SPDX-License-Identifier: MIT
#include "evaluation/format_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "evaluation/extended.h"
#include "evaluation/format_number_internal.h"
#include "evaluation/power_tables.h"
#include "tests/support/random.h"

namespace kvur {
namespace {

struct Formatted {
    double value;
    const char* text;
};

TEST(FormatNumber, WritesFifteenSignificantDigits) {
    const Formatted cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-23, "-23"},
        {100, "100"},
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {12.25, "12.25"},
        {3.52, "3.52"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {1234567.891, "1234567.891"},
        // The digits are made seven, then eight: zeros ending at, across or
        // inside either group.
        {1234567, "1234567"},
        {1000000.5, "1000000.5"},
        {12345678, "12345678"},
        {123456780000000, "123456780000000"},
        {100000000000001, "100000000000001"},
        {100000010000000, "100000010000000"},
        {0.0001, "0.0001"},
        // The longest texts of each kind, the room's bounds.
        {-12345678901234.5, "-12345678901234.5"},
        {-0.000123456789012345, "-0.000123456789012345"},
        {-1.23456789012345e-100, "-1.23456789012345E-100"},
        {0.00025, "0.00025"},
        {0.00001, "1E-5"},
        {0.00009999, "9.999E-5"},
        {-1.5e-7, "-1.5E-7"},
        {1e14, "100000000000000"},
        {999999999999999, "999999999999999"},
        {999999999999999.5, "1E15"},
        {1e15, "1E15"},
        {9999999999999996.0, "1E16"},
        {123456789012345678.0, "1.23456789012346E17"},
        {1e22, "1E22"},  // scaled to exactly 10^18, one digit too many
        {1e300, "1E300"},
        {DBL_MAX, "1.79769313486232E308"},
        {-DBL_MAX, "-1.79769313486232E308"},
        {-DBL_MIN, "-2.2250738585072E-308"},
        {1e-320, "9.99988867182683E-321"},
        // The exponent estimate is one too high in these two binades.
        {9.95e-265, "9.95E-265"},
        {-9.97e-206, "-9.97E-206"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    };
    for (const Formatted& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatNumber(c.value, '.'), c.text);
    }
}

TEST(FormatNumber, WritesTheGivenSeparator) {
    EXPECT_EQ(FormatNumber(12.25, ','), "12,25");
    EXPECT_EQ(FormatNumber(-1.5e-7, ','), "-1,5E-7");
    EXPECT_EQ(FormatNumber(0.0001, ','), "0,0001");
    EXPECT_EQ(FormatNumber(1e15, ','), "1E15");
}

TEST(FormatNumber, NamesTheValuesThatAreNoNumbers) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatNumber(inf, '.'), "INF");
    EXPECT_EQ(FormatNumber(-inf, '.'), "-INF");
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), '.'), "NAN");
    EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::quiet_NaN(), '.'), "NAN");
}

// The correction's integer rounding against the extended division and
// rounding it stands for: runs of values at the bottom and the top of its
// range, and where the tenth crosses a binade (2^59, 2^60), ties on both
// sides of each.
TEST(TenthToNearestEven, RoundsAsTheExtendedDivisionByTen) {
    constexpr uint64_t kTenTo18 = 1'000'000'000'000'000'000;
    const uint64_t starts[] = {kTenTo18, 10 * (uint64_t{1} << 59) - 50, 10 * (uint64_t{1} << 60) - 50,
                               UINT64_MAX - 99};
    for (const uint64_t start : starts) {
        for (uint64_t whole = start; whole - start < 100; ++whole) {
            FloatFlags flags;
            const Extended quotient = Divide(ExtendedFromUInt64(whole), T1[1], flags);
            EXPECT_EQ(TenthToNearestEven(whole), UInt64FromIntegralExtended(RoundToInteger(quotient, flags))) << whole;
        }
    }
}

// glibc's exact conversion, written in the same notation: "%.15G" chooses
// fixed and scientific at the same bounds and drops trailing zeros; only its
// exponent has a "+" and at least two digits.
std::string ExactFifteenDigits(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::string text = buffer;
    const size_t e = text.find('E');
    if (e == std::string::npos) return text;
    const bool negative = text[e + 1] == '-';
    const int exponent = std::atoi(text.c_str() + e + 2);
    return text.substr(0, e + 1) + (negative ? "-" : "") + std::to_string(exponent);
}

// The 16th to 18th digits of the exact value rounded to 18 digits.
int DigitsSixteenToEighteen(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
    return std::atoi(std::string(buffer + 16, 3).c_str());
}

// The scaled 18 digits may be one unit off the exact ones, which changes the
// text only where the digits after the 15th lie at …499|500; elsewhere the
// text is the exactly rounded one.
TEST(FormatNumber, AgreesWithTheExactConversionAwayFromTheMidpoint) {
    testsupport::Random random(7);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        const double value = std::bit_cast<double>(random.Next());
        if (!std::isfinite(value) || value == 0) continue;
        const int tail = DigitsSixteenToEighteen(value);
        if (tail >= 498 && tail <= 501) continue;
        ++compared;
        ASSERT_EQ(FormatNumber(value, '.'), ExactFifteenDigits(value)) << std::hexfloat << value;
    }
    EXPECT_GT(compared, 150000);
}

}  // namespace
}  // namespace kvur
