// SPDX-License-Identifier: MIT
#include "evaluation/discriminant.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <string>
#include <type_traits>

#include "evaluation/failures.h"
#include "evaluation/parse_number.h"

namespace kvur {
namespace {

// The text goes in as a, with "0" for b and c, so a failure can only come from the text under
// test.
double Read(const std::string& text) { return ReadCoefficients(text, "0", "0", '.').a; }

// A coefficient's text and the exact double it must become.
struct Rounded {
    std::string text;
    double value;
};

// The bits are compared, so a zero's sign and each subnormal count.
TEST(ReadCoefficients, RoundsEachValueOnceToADouble) {
    // 1.7976931348623158e308 lies above DBL_MAX but below the midpoint to 2^1024, so it rounds
    // back down to DBL_MAX. 1e-400 is still nonzero in extended precision and becomes zero, sign
    // kept, only in the step to double. The last two texts run to thousands of digits yet are
    // worth exactly 1.
    const Rounded cases[] = {
        {"1e308", 1e308},
        {"1.7976931348623158e308", DBL_MAX},
        {"-1.7976931348623158e308", -DBL_MAX},
        {"2.2250738585072014e-308", DBL_MIN},
        {"1e-320", 1e-320},
        {"4.9406564584124654e-324", std::nextafter(0.0, 1.0)},
        {"1e-400", 0},
        {"-1e-400", -0.0},
        {"-0", -0.0},
        // Just below the midpoint of 1 and the next double: rounding its 33
        // digits into M and then dividing by 10^32 lifts it above.
        {"1.00000000000000011102230246251565", 1 + DBL_EPSILON},
        {"1." + std::string(4932, '0'), 1},
        {std::string(5000, '0') + "1", 1},
    };
    for (const Rounded& c : cases) {
        // Texts reach 5001 characters, so the trace shows just the start.
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(std::bit_cast<uint64_t>(Read(c.text)), std::bit_cast<uint64_t>(c.value));
    }
}

TEST(ReadCoefficients, FailsBeyondTheDoubleRange) {
    // These fit the extended range, whose largest value is about 1.19e4932, so they read as
    // numbers and overflow only when rounded to double. 1.7976931348623159e308 is just past the
    // midpoint above DBL_MAX.
    const std::string overflows[] = {
        "1e309", "-1e309", "1.7976931348623159e308", "1.1e4932", "1e0500",
        "1" + std::string(4932, '0'),
    };
    for (const std::string& text : overflows) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_THROW(Read(text), EOverflow);
    }
    // Beyond the extended range the text itself is no number.
    const std::string invalid[] = {"1.2e4932", "1e4999", std::string(4933, '9')};
    for (const std::string& text : invalid) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_THROW(Read(text), EConvertError);
    }
}

TEST(ReadCoefficients, StopsAtTheFirstFailureInTheOrderABC) {
    try {
        // Both a and b are bad, in different ways, so the class of the exception tells which was
        // met first.
        ReadCoefficients("x", "1e999", "1", '.');
        ADD_FAILURE() << "no failure";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'x' is not a valid floating point value");
    }
    // 1e999 parses and fails only in the rounding to double. EOverflow here means a is read and
    // rounded completely before b is looked at.
    EXPECT_THROW(ReadCoefficients("1e999", "x", "1", '.'), EOverflow);
    try {
        // A leading space is not skipped, and the message quotes the text with it.
        ReadCoefficients("1", "2", " y", '.');
        ADD_FAILURE() << "no failure";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "' y' is not a valid floating point value");
    }
    const Coefficients k = ReadCoefficients("1", "-2.5", "3e2", '.');
    EXPECT_EQ(k.a, 1);
    EXPECT_EQ(k.b, -2.5);
    EXPECT_EQ(k.c, 300);
}

// Coefficients as texts, so that they pass through ReadCoefficients, and the D expected of them.
// Tests that expect a failure, or compare two calls, ignore d.
struct Discriminant {
    const char* a;
    const char* b;
    const char* c;
    double d;
};

TEST(ComputeDiscriminant, RoundsEachStepToExtendedAndTheResultOnce) {
    // Worked cases: 1e8 squared less 4 is 9999999999999996, which a double holds exactly. With b =
    // 1e-161, b × b is about 20.24 smallest subnormals and 4 × a × c is 1.2, leaving 19.04, hence
    // 0x13. In the last case 0 - (-0) gives +0.
    const Discriminant cases[] = {
        {"1", "5", "6", 1},
        {"2", "1", "3", -23},
        // b × b is beyond the double range, D is not.
        {"1e200", "2e200", "1e200", 0},
        {"1", "1.3407807929942596e154", "0", std::nextafter(DBL_MAX, 0.0)},
        // t3 is tiny: it vanishes in the rounding to a double, with its sign.
        {"0", "1e-200", "0", 0},
        {"1e-200", "0", "1e-200", -0.0},
        {"0", "1e-160", "0", 1e-320},
        {"1", "1e8", "1", 9999999999999996},
        // 4 × a at the edges of the double range, and of a zero's sign.
        {"1.7976931348623157e308", "0", "-1e-300", std::bit_cast<double>(uint64_t{0x41c56e1fc2f8f358})},
        {"4.9406564584124654e-324", "0", "-1e300", std::bit_cast<double>(uint64_t{0x3b37e43c8800759c})},
        {"4.9406564584124654e-324", "1e-161", "0.3", std::bit_cast<double>(uint64_t{0x13})},
        {"-0", "0", "1", 0},
    };
    for (const Discriminant& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b + " " + c.c);
        const double d = ComputeDiscriminant(ReadCoefficients(c.a, c.b, c.c, '.'));
        EXPECT_EQ(std::bit_cast<uint64_t>(d), std::bit_cast<uint64_t>(c.d));
    }
}

TEST(ComputeDiscriminant, FailsWhenDIsBeyondTheDoubleRange) {
    // 1.3407807929942597e154 reads as 2^512, whose square 2^1024 is the first power of two past
    // DBL_MAX; the double just below it still succeeds in the test above. In the last case b is 0
    // and -4 × a × c alone overflows, at 4e600.
    const Discriminant cases[] = {
        {"1", "1e200", "1", 0},
        {"1", "1.3407807929942597e154", "0", 0},
        {"-1e300", "0", "1e300", 0},
    };
    for (const Discriminant& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b + " " + c.c);
        // Read outside EXPECT_THROW, so an EOverflow from the reading cannot pass for one from the
        // discriminant.
        const Coefficients k = ReadCoefficients(c.a, c.b, c.c, '.');
        EXPECT_THROW(ComputeDiscriminant(k), EOverflow);
    }
}

// What a call gave: the value's bits, or the failure's class and message.
std::string Bits(double d) { return std::to_string(std::bit_cast<uint64_t>(d)); }
// The Bits overloads must stand before the templates below: a double has no associated namespace,
// so a later overload would not be found on instantiation.
std::string Bits(const Extended& x) { return std::to_string(x.signExponent) + ":" + std::to_string(x.significand); }
std::string Bits(const Coefficients& k) { return Bits(k.a) + " " + Bits(k.b) + " " + Bits(k.c); }

template <class T>
std::string Seen(const Outcome<T>& outcome) {
    // GetFailure is called on successful outcomes too, but Value only once Failed has said no.
    const Failure& failure = outcome.GetFailure();
    return outcome.Failed() ? std::string(failure.ClassName()) + ": " + failure.Message() : Bits(outcome.Value());
}

// Gives the same string form as Seen, so the two can be compared directly. Exceptions not derived
// from Exception pass through and fail the test.
template <class Call>
std::string SeenThrown(Call call) {
    try {
        return Bits(call());
    } catch (const Exception& failure) {
        return std::string(failure.ClassName()) + ": " + std::string(failure.Message());
    }
}

// The batch takes the failures as values, the window catches them: both
// must see the same class, message and bits, at every step that can fail.
TEST(Failures, AsValuesAreTheOnesThrown) {
    // The failures fall at different steps: "x" in parsing, 1e309 in rounding to double, b = 1e200
    // only in the discriminant. The d values are unused.
    const Discriminant cases[] = {
        {"1", "5", "6", 0},        {"x", "1e999", "1", 0},   {"1e999", "x", "1", 0},
        {"1", "2", " y", 0},       {"1", "1e200", "1", 0},   {"1", "1e309", "1", 0},
        {"1.2e4932", "1", "1", 0}, {"1e-400", "-0", "1", 0}, {"", "1", "1", 0},
    };
    for (const Discriminant& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b + " " + c.c);
        const Outcome<Coefficients> read = TryReadCoefficients(c.a, c.b, c.c, '.');
        EXPECT_EQ(Seen(read), SeenThrown([&] { return ReadCoefficients(c.a, c.b, c.c, '.'); }));
        // The reading that keeps the texts' short readings reads the same,
        // and keeps those ScanShortNumber gives (none past a failure).
        ShortReadings readings;
        EXPECT_EQ(Seen(TryReadCoefficients(c.a, c.b, c.c, '.', readings)), Seen(read));
        // Value exists only after a successful reading, and the short readings are compared only
        // then.
        if (!read.Failed()) {
            EXPECT_EQ(Seen(TryComputeDiscriminant(read.Value())),
                      SeenThrown([&] { return ComputeDiscriminant(read.Value()); }));
            Extended extended;
            // For b = 1e200 the double overflows, yet the next line still compares extended, so it
            // must be filled even when the outcome is a failure.
            EXPECT_EQ(Seen(TryComputeDiscriminant(read.Value(), extended)), Seen(TryComputeDiscriminant(read.Value())));
            EXPECT_EQ(extended, ComputeExtendedDiscriminant(read.Value()).d);
            const char* texts[] = {c.a, c.b, c.c};
            for (std::size_t i = 0; i < 3; ++i) {
                const std::optional<ShortNumber> expected = ScanShortNumber(texts[i], '.');
                // ASSERT rather than EXPECT, because the lines below dereference readings[i].
                ASSERT_EQ(readings[i].has_value(), expected.has_value()) << texts[i];
                if (expected) {
                    EXPECT_EQ(readings[i]->whole, expected->whole) << texts[i];
                    EXPECT_EQ(readings[i]->scale, expected->scale) << texts[i];
                }
            }
        }
        // Runs after failed readings as well, so texts behind the first failure are also parsed:
        // 1e999 after "x" gives an extended value here, not an overflow.
        for (const char* text : {c.a, c.b, c.c}) {
            EXPECT_EQ(Seen(TryParseNumber(text, '.')), SeenThrown([&] { return ParseNumber(text, '.'); }));
        }
    }
}

TEST(Failures, CarryTheirClassAndMessage) {
    // These relations decide which handlers catch what: one for EExternal takes an EOverflow but
    // lets an EConvertError by.
    static_assert(std::is_base_of_v<EMathError, EOverflow>);
    static_assert(std::is_base_of_v<EExternal, EMathError>);
    static_assert(std::is_base_of_v<Exception, EExternal>);
    static_assert(std::is_base_of_v<Exception, EConvertError>);
    static_assert(!std::is_base_of_v<EExternal, EConvertError>);

    const EOverflow overflow;
    // Asked through the base class, as a handler catching Exception would, the failure must still
    // name its own class.
    const Exception& failure = overflow;
    EXPECT_EQ(failure.ClassName(), "EOverflow");
    EXPECT_EQ(failure.Message(), "Floating point overflow");
    const EConvertError invalid(Failure::InvalidNumber("abc").Message());
    EXPECT_EQ(invalid.ClassName(), "EConvertError");
    EXPECT_EQ(invalid.Message(), "'abc' is not a valid floating point value");
}

}  // namespace
}  // namespace kvur
