// SPDX-License-Identifier: MIT
#include "evaluation/parse_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "evaluation/failures.h"
#include "tests/support/expect_agreement.h"
#include "tests/support/hardware_comparison.h"
#include "tests/support/random.h"

namespace kvur {
namespace {

struct Accepted {
    std::string text;
    Extended value;
};

Extended X(double d) { return ExtendedFromDouble(d); }

constexpr uint64_t kAllOnes = UINT64_MAX;

// Every case compares all 80 bits, so the sign of a zero counts.
TEST(ParseNumber, AcceptsTheSyntaxWithItsValue) {
    const Accepted cases[] = {
        {"2", X(2)},
        {" 2", X(2)},
        {"2 ", X(2)},
        {"   -12.5e-1  ", X(-1.25)},
        {"+5", X(5)},
        {"-0", X(-0.0)},
        {"-.", X(-0.0)},
        {".", X(0)},
        {"5.", X(5)},
        {".5", X(0.5)},
        {"007", X(7)},
        {"-0.000", X(-0.0)},
        {"1e", X(1)},
        {"1e+", X(1)},
        {"1e-", X(1)},
        {".e5", X(0)},
        {"1E+05", X(1e5)},
        {"25E-2", X(0.25)},
        {"0e4999", X(0)},
        {"1e-4999", X(0)},  // below even the extended subnormals
        {"25E-0002", X(0.25)},
        // Where M leaves the 64-bit whole numbers: 2^64 − 1 is exact, 2^64 + 1
        // is a tie and goes to the even 2^64.
        {"18446744073709551615", ExtendedFromUInt64(kAllOnes)},
        {"18446744073709551616", X(18446744073709551616.0)},
        {"18446744073709551617", X(18446744073709551616.0)},
        {"1844674407370955161.7e1", X(18446744073709551616.0)},
        // Leading zeros, however many, count only as fraction digits.
        {std::string(5000, '0') + "1", X(1)},
        {"0." + std::string(4998, '0') + "25e4999", X(2.5)},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(ParseNumber(c.text, '.'), c.value);
    }
}

// The texts of up to 16 bytes are read a run of eight digits at a time; a
// leading blank sends the same text to the reading of every other text.
// Their edges: the longest texts, those one byte longer, runs that fill
// eight bytes, exponents of three digits and four, and bytes that end a run.
const std::string kShortCases[] = {
    "1234567890123456", "9999999999999999", "-999999999999999", "+123456789012345",
    "1234567.89012345", "12345678.1234567", ".123456789012345", "123456789012345.",
    "12345678901234567", "-1234567890123456", "12345678.12345678", "1.2345678901234e-5",
    "12345678", "123456789", "12345678e1", "1234567812345678", ".12345678", "12345678.",
    "1e999", "-1e-999", "9.99999999e+999", "1e0999", "1e1000", "0e5000", "1e-5000", "1e", "1e+", "1E-", "1e5e5",
    "0", "-0", ".", "-.", ".e5", "5.", "0.1", "-9391.716079e-3", "8764.272582e19", "4819.68218E29",
    "", "+", "-", "e5", "--1", "+-1", "1.2.3", "12.5x", "1,5", "1e5.5", "1 ", "1e-+5",
    std::string("1\0", 2), std::string("1.\0" "5", 4), std::string("\0", 1), "\xff" "1", "1\x80",
};

TEST(ParseNumber, ReadsShortTextsAsEveryOtherText) {
    for (const char separator : {'.', ','}) {
        for (std::string text : kShortCases) {
            if (separator == ',') std::replace(text.begin(), text.end(), '.', ',');
            SCOPED_TRACE(text);
            const Outcome<Extended> shortText = TryParseNumber(text, separator);
            std::string blank = " ";
            blank += text;
            const Outcome<Extended> otherText = TryParseNumber(blank, separator);
            ASSERT_EQ(shortText.Failed(), otherText.Failed());
            if (!shortText.Failed()) {
                EXPECT_EQ(shortText.Value(), otherText.Value());
            }
        }
    }
}

// The short reading's M and scale are the number of ScanNumber's pieces,
// and what TryParseNumber hands out.
TEST(ScanShortNumber, GivesTheNumberOfThePieces) {
    int taken = 0;
    for (const char separator : {'.', ','}) {
        for (std::string text : kShortCases) {
            if (separator == ',') std::replace(text.begin(), text.end(), '.', ',');
            SCOPED_TRACE(text);
            const std::optional<ShortNumber> number = ScanShortNumber(text, separator);
            // The parse that keeps its short reading gives this one and its own value.
            std::optional<ShortNumber> kept = ShortNumber{true, 1, 1};
            const Outcome<Extended> parsed = TryParseNumber(text, separator, kept);
            const Outcome<Extended> plain = TryParseNumber(text, separator);
            ASSERT_EQ(parsed.Failed(), plain.Failed());
            if (!plain.Failed()) {
                EXPECT_EQ(parsed.Value(), plain.Value());
            }
            ASSERT_EQ(kept.has_value(), number.has_value());
            if (!number) continue;
            EXPECT_EQ(kept->negative, number->negative);
            EXPECT_EQ(kept->whole, number->whole);
            EXPECT_EQ(kept->scale, number->scale);
            ++taken;
            const std::optional<NumberPieces> pieces = ScanNumber(text, separator);
            ASSERT_TRUE(pieces.has_value());
            const std::string digits = std::string(pieces->whole) + std::string(pieces->fraction);
            EXPECT_EQ(number->negative, pieces->negative);
            EXPECT_EQ(number->whole, std::stoull("0" + digits));
            EXPECT_EQ(number->scale, pieces->exponent - static_cast<int>(pieces->fraction.size()));
        }
    }
    EXPECT_GT(taken, 40);
    // Worked out: M as written, leading and trailing zeros kept.
    struct Case {
        const char* text;
        bool negative;
        uint64_t whole;
        int scale;
    };
    for (const Case& c : {Case{"-12.50e3", true, 1250, 1}, Case{"0.0100", false, 100, -4},
                          Case{"+.5E-999", false, 5, -1000}, Case{"9999999999999999", false, 9999999999999999, 0}}) {
        SCOPED_TRACE(c.text);
        const std::optional<ShortNumber> number = ScanShortNumber(c.text, '.');
        ASSERT_TRUE(number.has_value());
        EXPECT_EQ(number->negative, c.negative);
        EXPECT_EQ(number->whole, c.whole);
        EXPECT_EQ(number->scale, c.scale);
    }
    for (const char* text : {" 1", "1 ", "12345678901234567", "1e1000", "1,5", ""}) {
        EXPECT_FALSE(ScanShortNumber(text, '.').has_value()) << text;
    }
}

TEST(ParseNumber, RejectsWhatIsNotANumber) {
    const std::string cases[] = {
        "", "   ", "+", "-", "e5", "E", "+e1", "\t2", "2\t", "\xc2\xa0" "2", "1 2", "- 5",
        "1 e5", "1e 5", "1e+ 5", "--5", "+-5", "1e+-5", "1,5", "1,000", "1.2.3", "1e5.5",
        "1e5000", "0x10", "1e5e5", "5-", "..", "1e4999 x",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseNumber(text, '.'), EConvertError);
    }
}

TEST(ParseNumber, FailsBeyondTheExtendedRange) {
    EXPECT_NO_THROW(ParseNumber("1.1e4932", '.'));
    EXPECT_NO_THROW(ParseNumber("1" + std::string(4932, '0'), '.'));
    EXPECT_NO_THROW(ParseNumber("1." + std::string(4932, '0'), '.'));
    EXPECT_EQ(ParseNumber("1e0500", '.'), ParseNumber("1e500", '.'));
    const std::string cases[] = {
        "1.2e4932", "1e4999", "-1e4999", std::string(4933, '9'),
        // M counts every digit, so a long fraction overflows even where the
        // value would not.
        "1." + std::string(4933, '0'),
        std::string(1 << 20, '9'),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_THROW(ParseNumber(text, '.'), EConvertError);
    }
}

TEST(ParseNumber, ReadsAMebibyteOfDigits) {
    const std::string zeros(1 << 20, '0');
    EXPECT_EQ(ParseNumber(zeros, '.'), X(0));
    EXPECT_EQ(ParseNumber(zeros + "25", '.'), X(25));
    EXPECT_EQ(ParseNumber("-0." + zeros + "5", '.'), X(-0.0));
    EXPECT_EQ(ParseNumber("." + zeros + "5e-4999", '.'), X(0));
}

TEST(ParseNumber, TakesOnlyTheGivenSeparator) {
    EXPECT_EQ(ParseNumber("1,5", ','), X(1.5));
    EXPECT_EQ(ParseNumber(" -,25e1", ','), X(-2.5));
    EXPECT_EQ(ParseNumber(",", ','), X(0));
    EXPECT_THROW(ParseNumber("1.5", ','), EConvertError);
    EXPECT_THROW(ParseNumber("1,5.0", ','), EConvertError);
}

TEST(ParseNumber, NamesTheWholeTextInItsFailure) {
    const std::string longText = std::string(1 << 20, '1') + "x";
    const std::string cases[] = {"", "   ", "  x", "1e5000", longText};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        try {
            ParseNumber(text, '.');
            ADD_FAILURE() << "no failure";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + text + "' is not a valid floating point value");
            EXPECT_EQ(e.ClassName(), "EConvertError");
        }
    }
}

#ifdef KVUR_X87_LONG_DOUBLE
// The host's long double is the x87 format: the same digit-by-digit reading,
// done by the hardware with the same table factors, must give the same bits.
TEST(ParseNumber, MatchesTheX87DigitByDigit) {
    constexpr uint64_t kSeed = 20240601;
    testsupport::Random random(kSeed);
    testsupport::ExpectAgreement("ParseNumber", kSeed, 200'000, [&] {
        std::string integer;
        std::string fraction;
        const int count = random.Between(1, 45);
        const int point = random.Between(0, count);
        for (int j = 0; j < count; ++j) {
            (j < point ? integer : fraction) += static_cast<char>('0' + random.Below(10));
        }
        const int e = random.Percent(50) ? random.Between(-4999, 4999) : random.Between(-40, 40);
        return testsupport::CompareParse(integer + "." + fraction + "e" + std::to_string(e), '.').mismatch;
    });
}
#endif

}  // namespace
}  // namespace kvur
