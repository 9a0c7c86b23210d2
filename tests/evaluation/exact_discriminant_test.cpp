// SPDX-License-Identifier: MIT
// DecideExactDiscriminant on hand-worked texts, through each of its ways:
// fixed integers for short texts, the terms' sizes, the error bound on the
// extended D, heap integers, and the bound beyond which it is undecided.
#include "evaluation/exact_discriminant.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "evaluation/discriminant.h"

namespace kvur {
namespace {

const char* SignName(ExactSign sign) {
    switch (sign) {
    case ExactSign::Negative: return "-";
    case ExactSign::Zero: return "0";
    case ExactSign::Positive: return "+";
    case ExactSign::Undecided: return "undecided";
    }
    return "?";
}

struct ExactCase {
    std::string a, b, c;
    char separator;
    ExactSign sign;
    std::string value;
};

std::string Zeros(std::size_t n) { return std::string(n, '0'); }

TEST(DecideExactDiscriminant, Cases) {
    const ExactCase cases[] = {
        // (x + 0.1)²: the binary D is 3.6e-18, the exact one 0
        {"1", "0.2", "0.01", '.', ExactSign::Zero, "0"},
        {"1", "5", "6", '.', ExactSign::Positive, "1"},
        {"1", "0,1", "1", ',', ExactSign::Negative, "-3,99"},
        {" -1.50E+1 ", "+.3", "00.0100", '.', ExactSign::Positive, "0.69"},  // the syntax's corners
        {"1e-30", "1", "1e30", '.', ExactSign::Negative, "-3"},
        {"0", "0", "0", '.', ExactSign::Zero, "0"},
        {"-0", "0", "5", '.', ExactSign::Zero, "0"},
        {"0", "1e10", "7", '.', ExactSign::Positive, "1E20"},
        {"0", "1e7", "7", '.', ExactSign::Positive, "100000000000000"},
        {"1", "0.00001", "0", '.', ExactSign::Positive, "1E-10"},
        {"1", "0.01", "0", '.', ExactSign::Positive, "0.0001"},
        {"2", "0", "3", '.', ExactSign::Negative, "-24"},
        {"-2", "0", "3", '.', ExactSign::Positive, "24"},
        {"5", "3", "-2.5e-40", '.', ExactSign::Positive, "9.000000000000000000000000000000000000005"},
        {"5", "3", "-2.5e-41", '.', ExactSign::Positive, ""},  // 41 significant digits
        // the short readings' M with their trailing zeros: the same D, its text without them
        {"1.000", "1", "1", '.', ExactSign::Negative, "-3"},
        {"2.50", "-10", "1.20", '.', ExactSign::Positive, "88"},
        // and where those zeros would take the aligned terms past the words
        // (10^14 · 10^-24 against 10^0 · 10^20), the numbers without them: 10^20 − 4·10^-10
        {"1.00000000000000", "1e10", "1e-10", '.', ExactSign::Positive, "9.99999999999999999999999999996E19"},
        // past 10^19 in words, the lower 19 digits with leading zeros: 10^20 + 1
        {"-0.25", "1e10", "1", '.', ExactSign::Positive, "1.00000000000000000001E20"},
        {"1", "0.2000000000000000000000000001", "0.01", '.', ExactSign::Positive,
         "4.000000000000000000000000001E-29"},
        {"1", "1.000000000000000000001", "0", '.', ExactSign::Positive, ""},
        // one term shifted far past the other: D's text long, its sign the shifted term's
        {"1", "1e30", "1.23456789", '.', ExactSign::Positive, ""},
        {"1e60", "1.5", "2", '.', ExactSign::Negative, ""},
        {"-1e60", "1.5", "2", '.', ExactSign::Positive, ""},
        // and short of it, worked out: 2.25 − 8·10^30, 10^40 − 4, 10^38 − 1
        {"1e30", "1.5", "2", '.', ExactSign::Negative, "-7.99999999999999999999999999999775E30"},
        {"-1e30", "1.5", "2", '.', ExactSign::Positive, "8.00000000000000000000000000000225E30"},
        {"1", "1e20", "1", '.', ExactSign::Positive, "9.999999999999999999999999999999999999996E39"},
        {"1", "1e19", "0.25", '.', ExactSign::Positive, "9.9999999999999999999999999999999999999E37"},
        // the shifted term past machine words: 40 significant digits are worked out,
        // 41 are known long from the last nonzero digit of 4ac (10^2 in 4·1·25,
        // 10^1 in 4·5·1, 10^3 in 4·125·8: the lesser power of 2 and of 5)
        {"1", "1e20", "0.25", '.', ExactSign::Positive, "9.999999999999999999999999999999999999999E39"},
        {"1", "1e20", "0.025", '.', ExactSign::Positive, ""},
        {"5", "1e20", "1e-1", '.', ExactSign::Positive, "9.999999999999999999999999999999999999998E39"},
        {"5", "1e20", "1e-2", '.', ExactSign::Positive, ""},
        {"1.25", "1e20", "8e-1", '.', ExactSign::Positive, "9.999999999999999999999999999999999999996E39"},
        {"1.25", "1e20", "8e-2", '.', ExactSign::Positive, ""},
        // and 4ac shifted past b²: 8·10^37 − 2.25 has 40, 8·10^38 − 2.25 41
        {"1e37", "1.5", "2", '.', ExactSign::Negative, "-7.999999999999999999999999999999999999775E37"},
        {"1e38", "1.5", "2", '.', ExactSign::Negative, ""},
        {"-1e39", "1.5", "2", '.', ExactSign::Positive, ""},
        // exponents far apart: decided by the sizes of the terms alone
        {"1e-4999", "1", "1e-4999", '.', ExactSign::Positive, ""},
        {"1e4999", "1e-4999", "1e4999", '.', ExactSign::Negative, ""},
        {"-1e-4999", "1", "1e-4999", '.', ExactSign::Positive, ""},  // a·c < 0
        {"-1e-4999", "1", "1e4999", '.', ExactSign::Positive, "5"},  // but short once aligned
        // long texts of one size: decided by the error bound
        {"1", "1." + Zeros(200) + "1", "0.1", '.', ExactSign::Positive, ""},
        {"1", "0.5" + Zeros(200) + "1", "0.1", '.', ExactSign::Negative, ""},
        // too close for the bound: heap integers
        {"1", "2." + Zeros(300) + "1", "1", '.', ExactSign::Positive, ""},
        {"1", "2", "1." + Zeros(300) + "1", '.', ExactSign::Negative, "-4E-301"},
        {"1" + Zeros(90), "2" + Zeros(100), "1" + Zeros(110), '.', ExactSign::Zero, "0"},
        {"2." + Zeros(300) + "1", "4." + Zeros(300) + "2", "2." + Zeros(300) + "1", '.', ExactSign::Zero, "0"},
        // the longest mantissas the reading takes, 4 933 digits, 9 866 in b²
        {"1", "2." + Zeros(4931) + "1", "1", '.', ExactSign::Positive, ""},
        // (2 + 10^-4932)² − 4(1 + 10^-4932) = 10^-9864
        {"1", "2." + Zeros(4931) + "1", "1." + Zeros(4931) + "1", '.', ExactSign::Positive, "1E-9864"},
        // megabytes of leading zeros cost a pass over them: D = 0 and 5·10^-1048578
        {"0." + Zeros(1 << 20) + "1", "0." + Zeros(1 << 19) + "2", "0.1", '.', ExactSign::Zero, "0"},
        {"0." + Zeros(1 << 20) + "1", "0." + Zeros(1 << 19) + "3", "0.1", '.', ExactSign::Positive, "5E-1048578"},
        // beyond the bound, only where the reading would refuse the text (its M beyond the range)
        {"1", "2." + Zeros(12000) + "1", "1", '.', ExactSign::Undecided, ""},
        {"1", "2", "x", '.', ExactSign::Undecided, ""},
    };
    for (const ExactCase& c : cases) {
        const ExactDiscriminant exact = DecideExactDiscriminant(c.a, c.b, c.c, c.separator);
        const std::string what = c.a.substr(0, 40) + " " + c.b.substr(0, 40) + " " + c.c.substr(0, 40);
        EXPECT_STREQ(SignName(exact.sign), SignName(c.sign)) << what;
        EXPECT_EQ(exact.value, c.value) << what;
        // A blank before each text leaves the usual texts' short reading
        // for the general one: the same decision.
        const ExactDiscriminant general = DecideExactDiscriminant(" " + c.a, " " + c.b, " " + c.c, c.separator);
        EXPECT_STREQ(SignName(general.sign), SignName(c.sign)) << what;
        EXPECT_EQ(general.value, c.value) << what;
        // The batch's way: the readings its reading kept, the text written
        // into its room.
        ShortReadings readings;
        if (TryReadCoefficients(c.a, c.b, c.c, c.separator, readings).Failed()) continue;
        char text[kExactTextRoom];
        const ExactSignAndText written = WriteExactDiscriminant(c.a, c.b, c.c, c.separator, readings, text);
        EXPECT_STREQ(SignName(written.sign), SignName(c.sign)) << what;
        EXPECT_EQ(std::string_view(text, written.size), c.value) << what;
    }
}

}  // namespace
}  // namespace kvur
