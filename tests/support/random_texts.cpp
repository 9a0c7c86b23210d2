// SPDX-License-Identifier: MIT
#include "tests/support/random_texts.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tests/support/exact_decimal.h"

namespace kvur::testsupport {
namespace {

// Builds number texts and double bit patterns from weighted draws. RandomNumberText and
// RandomValueText roll once to choose a builder, such as plain digits, range edges, midpoints or
// printed doubles, and may then add blanks or typing slips; RandomDoubleBits chooses among bit
// patterns in the same way and also supplies doubles to TextOfDouble. All draws come from the one
// Random that is passed along, so adding, dropping or reordering a draw changes every later case
// of a seed.
std::string Digits(Random& random, std::size_t count) {
    std::string digits(count, '0');
    for (char& digit : digits) {
        digit = static_cast<char>('0' + random.Below(10));
    }
    return digits;
}

// Significant digits: no leading zero.
std::string SignificantDigits(Random& random, std::size_t count) {
    std::string digits = Digits(random, count);
    // Overwrites the first digit with 1 … 9, so count must be at least 1.
    digits[0] = static_cast<char>('1' + random.Below(9));
    return digits;
}

// Mostly short, now and then hundreds or thousands of digits.
std::size_t DigitCount(Random& random) {
    uint64_t roll = random.Below(100);
    // The shares are 55, 30, 13 and 2 percent, from short to very long.
    int count = roll < 55 ? random.Between(1, 20)
                : roll < 85 ? random.Between(21, 40)
                : roll < 98 ? random.Between(41, 400)
                            : random.Between(401, 5000);
    return static_cast<std::size_t>(count);
}

std::string Sign(Random& random) {
    uint64_t roll = random.Below(100);
    return roll < 25 ? "-" : roll < 30 ? "+" : "";
}

// «e5», «E+05», «e-0012»; now and then only «e», «e+» or «e-» for 0.
std::string ExponentPart(Random& random, int exponent) {
    std::string part = random.Percent(50) ? "e" : "E";
    // The percent roll is drawn only when the exponent is 0, because a reader takes missing
    // exponent digits as 0 and any other value would be lost.
    if (exponent == 0 && random.Percent(10)) {
        return part + (random.Percent(50) ? "" : random.Percent(50) ? "+" : "-");
    }
    if (exponent < 0) {
        part += '-';
    } else if (random.Percent(30)) {
        part += '+';
    }
    // Zeros in front do not change the exponent read: «e00500» is still 500, although «e5000» is
    // refused.
    if (random.Percent(10)) {
        part.append(static_cast<std::size_t>(random.Between(1, 3)), '0');
    }
    // The minus sign is already written, so only the magnitude follows.
    return part + std::to_string(std::abs(exponent));
}

// digits split at `point` by the separator, then the exponent part if any.
std::string Mantissa(const std::string& digits, std::size_t point, char separator) {
    // A point at the very end gives the digits without a separator; a point of 0 gives a text that
    // starts with the separator, as «.5».
    if (point >= digits.size()) {
        return digits;
    }
    return digits.substr(0, point) + separator + digits.substr(point);
}

int RandomExponent(Random& random) {
    uint64_t roll = random.Below(100);
    return roll < 50 ? random.Between(-30, 30)
           : roll < 80 ? random.Between(-400, 400)
                       : random.Between(-4999, 4999);
}

// Random digits with the separator anywhere, leading zeros, an exponent.
std::string DigitsText(Random& random, char separator) {
    std::string digits = Digits(random, DigitCount(random));
    if (random.Percent(15)) {
        digits.insert(0, static_cast<std::size_t>(random.Between(1, 30)), '0');
    }
    std::string text = Sign(random);
    // The digits drawn above are dropped here, but an exponent part may still follow, as in «.e5».
    if (random.Percent(2)) {
        text += separator;  // a lone separator is zero
    } else if (random.Percent(60)) {
        // The + 1 lets the point fall after the last digit as well as before the first.
        text += Mantissa(digits, random.Index(digits.size() + 1), separator);
    } else {
        text += digits;
    }
    if (random.Percent(50)) {
        text += ExponentPart(random, RandomExponent(random));
    }
    return text;
}

// 0.digits × 10^x written with the separator after `point` digits:
// the exponent is then x − point.
std::string ScaledText(Random& random, const std::string& digits, int x, char separator) {
    // Sign and point are drawn in statements of their own, since the operands of one + may be
    // evaluated in either order and the sequence would then depend on the compiler.
    std::string sign = Sign(random);
    std::size_t point = random.Index(digits.size() + 1);
    // With digits 123, x = 309 and point = 1 this writes 1.23e308, which is 0.123 × 10^309.
    return sign + Mantissa(digits, point, separator) + ExponentPart(random, x - static_cast<int>(point));
}

// A value whose decimal exponent lies next to an edge: the double range
// (overflow, smallest normal, smallest subnormal), the extended range, the
// largest writable exponent, the exponent syntax's stop at 500, the tables.
std::string EdgeText(Random& random, char separator) {
    static constexpr int kEdges[] = {309, -307, -323, -324, 4933, -4931, -4950, -4951,
                                     5000, -4998, 500, 501, 33, 481, 513, 4609, -4608};
    int x = random.Pick(kEdges);
    // The shift by up to 2 puts cases on both sides of an edge. For 5000 it can reach x = 5002,
    // and with point 0 the text then ends in e5002, which the exponent syntax refuses.
    x += random.Between(-2, 2);
    std::string digits = SignificantDigits(random, static_cast<std::size_t>(random.Between(1, 25)));
    return ScaledText(random, digits, x, separator);
}

// Many fraction digits under an exponent near −4999: the scaling power goes
// past 5120, where the result is zero whatever the digits.
std::string CutoffText(Random& random, char separator) {
    std::size_t count = static_cast<std::size_t>(random.Between(120, 400));
    // The scaling power is the exponent minus this count, so it runs from −4900 − 100 = −5000 to
    // −4999 − 400 = −5399 and falls on both sides of −5120.
    std::size_t fraction = static_cast<std::size_t>(random.Between(100, static_cast<int>(count)));
    std::string text = Sign(random);
    text += Mantissa(SignificantDigits(random, count), count - fraction, separator);
    return text + ExponentPart(random, random.Between(-4999, -4900));
}

// Exactly halfway between two neighbouring doubles or extended values,
// or a hair above or below, or cut off after 17 to 40 digits.
Decimal Midpoint(Random& random) {
    if (random.Percent(3)) {  // where rounding to a double overflows
        // (2^53 − 1) · 2^971 is the largest finite double. Its next neighbour would be 2^1024, so
        // a value at this midpoint or above rounds to infinity.
        return DecimalOfMidpoint((uint64_t{1} << 53) - 1, 971);
    }
    if (random.Percent(60)) {
        // Below(2047) leaves out the exponent field 2047, which holds infinities and NaNs.
        int biased = static_cast<int>(random.Below(2047));
        uint64_t fraction = random.Next() & ((uint64_t{1} << 52) - 1);
        // A biased exponent of 0 has no implicit leading bit and shares the scale 2^−1074 with
        // biased exponent 1. Otherwise bit 52 is set and the scale is biased − 1023 − 52: for 1.0
        // that is 2^52 · 2^−52.
        return biased == 0 ? DecimalOfMidpoint(fraction, -1074)
                           : DecimalOfMidpoint(fraction | uint64_t{1} << 52, biased - 1075);
    }
    // The top bit is set because a normal extended value stores its leading 1 explicitly.
    uint64_t significand = random.Next() | uint64_t{1} << 63;
    // The rare wide range spans the normal extended values: −16382 − 63 = −16445 and 16383 − 63 =
    // 16320. The usual one stays around the double range.
    int exponent = random.Percent(2) ? random.Between(-16445, 16320) : random.Between(-1200, 1100);
    return DecimalOfMidpoint(significand, exponent);
}

std::string MidpointText(Random& random, char separator) {
    Decimal d = Midpoint(random);
    uint64_t roll = random.Below(100);
    if (roll < 20) {
        d = Truncated(d, static_cast<std::size_t>(random.Between(17, 40)));
    } else if (roll < 35) {  // above: the midpoint's digits, then …0001
        // The digits grow without a change to d.exponent, so the exponent has to count from the
        // first digit, not from the last.
        d.digits.append(static_cast<std::size_t>(random.Between(0, 5)), '0');
        d.digits += '1';
    } else if (roll < 50) {  // below: its last digit 5 becomes 4999…
        d.digits.back() = '4';
        d.digits.append(static_cast<std::size_t>(random.Between(1, 6)), '9');
    }
    // Fixed notation is left to exponents below 400 in size, since it would otherwise need long
    // runs of zeros. The 40 percent roll is skipped for larger ones, which split evenly between
    // the other two notations.
    Notation notation = std::abs(d.exponent) < 400 && random.Percent(40) ? Notation::kFixed
                        : random.Percent(50)                             ? Notation::kScientific
                                                                         : Notation::kInteger;
    return Sign(random) + WriteDecimal(d, separator, notation);
}

double DoubleOf(uint64_t bits) { return std::bit_cast<double>(bits); }

// "%.17g" and its kin, with 1 to 21 digits.
std::string AnyPrecisionText(Random& random, double value, char separator) {
    // Drawn before the precision in a statement of its own, because the order in which arguments
    // are evaluated is not fixed.
    const bool lowerE = random.Percent(50);
    // 17 digits are enough to read the same double back; fewer may give a neighbour, and more show
    // further digits of its exact value.
    return PrintedText(value, random.Between(1, 21), separator, !lowerE);
}

std::string SpecialText(Random& random, char separator) {
    // Each S is a placeholder that becomes the separator below, so no entry can contain a literal
    // S.
    static constexpr std::string_view kTexts[] = {
        "", " ", "   ", "S", "-S", "+S", "Se5", "e5", "+", "-", "1e", "1e+", "1e-", "--5", "+-5",
        "- 5", "1 2", "1 e5", "1e 5", "\t1", "1\t", "\u00a01", "1\u00a0", "inf", "-inf", "nan",
        "INF", "0x1p3", "1_000", "\uff11", "\u0663", "1e5000", "1e4999", "-1e4999", "0e4999",
        "1e-4999", "1e0500", "1e499", "1e500", "1e00000000005", "1e0000499", "1S5e+-3", "1Se5",
        "-0", "0", "00", "-00S000e-0", "1S2S3", "1e5S5", "1S5S", "SS", "1ee5", "1e--5", "1E+05",
        "1S7976931348623158e308", "1S7976931348623159e308", "4S9406564584124654e-324",
        "2S4703282292062327e-324", "2S4703282292062328e-324", "1S1e4932", "1S2e4932",
        "1S18973149535723176502e4932", "3S6452e-4951", "1e-4951", "1S00000000000000011102230246251565",
        "1S3407807929942596e154", "1S3407807929942597e154"};
    std::string text(random.Pick(kTexts));
    for (char& c : text) {
        if (c == 'S') {
            c = separator;
        }
    }
    return text;
}

// One or two slips of the keyboard in an ASCII text.
std::string Mutated(Random& random, std::string text) {
    static constexpr char kKeys[] = "0123456789+-eE., x\t";
    int slips = random.Between(1, 2);
    for (int i = 0; i < slips; ++i) {
        // The − 1 leaves out the terminating NUL of the literal.
        char key = kKeys[random.Below(sizeof kKeys - 1)];
        std::size_t at = random.Index(text.size() + 1);
        // An empty text can only gain a key; the other kinds need a character to work on.
        uint64_t kind = text.empty() ? 0 : random.Below(4);
        if (kind == 0) {
            text.insert(at, 1, key);
        } else if (at == text.size()) {
            // Past the last character there is nothing to replace or double, so every kind but
            // insertion removes the last one here. This must come before the branches that use
            // text[at].
            text.pop_back();
        } else if (kind == 1) {
            text.erase(at, 1);
        } else if (kind == 2) {
            text[at] = key;
        } else {
            text.insert(at, 1, text[at]);
        }
    }
    return text;
}

std::string WithBlanks(Random& random, std::string text) {
    if (random.Percent(10)) {
        // One in twenty of these gets a run of 100 blanks instead of 1 to 3.
        text.insert(0, static_cast<std::size_t>(random.Percent(5) ? 100 : random.Between(1, 3)), ' ');
    }
    if (random.Percent(10)) {
        text.append(static_cast<std::size_t>(random.Between(1, 3)), ' ');
    }
    return text;
}

// A double with |value| between about 1e-5 and 1e17, where formatting
// changes notation and the digits are short.
double ModerateDouble(Random& random) {
    uint64_t biased = static_cast<uint64_t>(random.Between(1006, 1080));
    // The mask keeps sign and fraction and clears the exponent field for biased. 1006 gives 2^−17,
    // about 7.6e-6, and 1080 reaches up to just below 2^58, about 2.9e17.
    return DoubleOf((random.Next() & 0x800fffffffffffff) | biased << 52);
}

// A text that reads back the given double, or near it.
std::string TextOfDouble(Random& random, char separator) {
    double value = random.Percent(50) ? ModerateDouble(random) : DoubleOf(RandomDoubleBits(random));
    return AnyPrecisionText(random, value, separator);
}

uint64_t NearPowerOfTen(Random& random) {
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", random.Between(-324, 308));
    // Adding to the bit pattern steps to neighbouring doubles, and a negative step works by
    // unsigned wraparound. 1e-324 reads as 0, so a step of −3 from there gives a NaN pattern,
    // which callers must accept.
    return std::bit_cast<uint64_t>(std::strtod(text, nullptr)) + static_cast<uint64_t>(random.Between(-3, 3));
}

// 15 digits, then a 16th digit that decides the rounding, next to 499 … 500.
uint64_t NearFifteenDigitBoundary(Random& random) {
    // After 15 digits the tail 4999 should round down and 5000 up; strtod then picks the double
    // closest to that boundary, on either side of it.
    static constexpr std::string_view kTails[] = {"5", "4999", "5000", "49999999", "50000001",
                                                  "4999999999999", "500000000001", "49"};
    std::string text = "0." + SignificantDigits(random, 15);
    text += random.Pick(kTails);
    text += 'e';
    // The ends of this range leave the normal doubles: 0.1e310 already reads as infinity, and
    // e-310 gives subnormals.
    text += std::to_string(random.Between(-310, 310));
    return std::bit_cast<uint64_t>(std::strtod(text.c_str(), nullptr));
}

uint64_t NearPowerOfTenInteger(Random& random) {
    static constexpr double kPowers[] = {1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
    double value = random.Pick(kPowers);
    // Near 1e19 doubles are 2048 apart, so a shift of up to 1000 rounds back to 1e19.
    value += random.Between(-1000, 1000);
    // The half survives only for 1e14 and 1e15; from 1e16 on the spacing is at least 2.
    value += random.Percent(30) ? 0.5 : 0.0;
    return std::bit_cast<uint64_t>(value);
}

uint64_t SpecialBits(Random& random) {
    static constexpr uint64_t kBits[] = {0x0000000000000000, 0x7ff0000000000000, 0x7ff8000000000000,
                                         0x7ff0000000000001, 0x7fffffffffffffff, 0x0000000000000001,
                                         0x000fffffffffffff, 0x0010000000000000, 0x7fefffffffffffff};
    // The exponent field is all ones, so this is a NaN with a random payload, or infinity if the
    // fraction happens to be zero.
    uint64_t bits = random.Percent(30) ? 0x7ff0000000000000 | (random.Next() & 0x000fffffffffffff)
                                       : random.Pick(kBits);
    return bits | (random.Percent(50) ? uint64_t{1} << 63 : 0);
}

}  // namespace

std::string PrintedText(double value, int precision, char separator, bool capitalE) {
    char text[64];
    // snprintf cuts what does not fit into 64 bytes, which is ample for the 21 digits used here.
    // Infinities and NaNs come out as words, in capitals with %G.
    std::snprintf(text, sizeof text, capitalE ? "%.*G" : "%.*g", precision, value);
    std::string printed = text;
    for (char& c : printed) {
        if (c == '.') {
            c = separator;
        }
    }
    return printed;
}

std::string RandomNumberText(Random& random, char separator) {
    // The swap holds for the whole text, so any separator in it is then one the reader was not
    // told to expect.
    if (random.Percent(5)) {  // written for the other separator
        separator = separator == '.' ? ',' : '.';
    }
    uint64_t roll = random.Below(100);
    if (roll < 8) {
        return SpecialText(random, separator);
    }
    if (roll < 16) {
        // Special and mutated texts return without WithBlanks, so their blanks come only from the
        // table or from a slip.
        return Mutated(random, random.Percent(50) ? DigitsText(random, separator) : TextOfDouble(random, separator));
    }
    std::string text = roll < 42   ? DigitsText(random, separator)
                       : roll < 56 ? EdgeText(random, separator)
                       : roll < 59 ? CutoffText(random, separator)
                       : roll < 78 ? MidpointText(random, separator)
                                   : TextOfDouble(random, separator);
    return WithBlanks(random, std::move(text));
}

std::string RandomValueText(Random& random, char separator) {
    // 40 percent moderate doubles, 20 short decimals, 15 midpoints, 10 printed doubles, and 15
    // from the full mix with its broken texts.
    uint64_t roll = random.Below(100);
    if (roll < 40) {
        return AnyPrecisionText(random, ModerateDouble(random), separator);
    }
    if (roll < 60) {
        std::string text = Sign(random);
        std::string digits = SignificantDigits(random, static_cast<std::size_t>(random.Between(1, 20)));
        text += Mantissa(digits, random.Index(digits.size() + 1), separator);
        return random.Percent(50) ? text + ExponentPart(random, random.Between(-20, 20)) : text;
    }
    if (roll < 75) {
        return MidpointText(random, separator);
    }
    if (roll < 85) {
        return WithBlanks(random, TextOfDouble(random, separator));
    }
    return RandomNumberText(random, separator);
}

uint64_t RandomDoubleBits(Random& random) {
    uint64_t roll = random.Below(100);
    if (roll < 35) {
        // Raw bits make all exponents equally likely, so most of these values are very large or
        // very small.
        return random.Next();
    }
    if (roll < 45) {  // subnormal, with any number of significant bits
        uint64_t sign = random.Next() & uint64_t{1} << 63;
        // The shift of 0 to 51 leaves between 52 bits and 1. The left operand of >> is evaluated
        // first since C++17, which fixes the order of the two draws.
        return sign | (random.Next() & 0x000fffffffffffff) >> random.Below(52);
    }
    if (roll < 50) {
        return SpecialBits(random);
    }
    if (roll < 62) {
        return NearPowerOfTen(random);
    }
    if (roll < 77) {
        uint64_t bits = NearFifteenDigitBoundary(random);
        // The boundary texts carry no sign, so negative values come from this bit.
        return bits | (random.Percent(30) ? uint64_t{1} << 63 : 0);
    }
    if (roll < 85) {
        return NearPowerOfTenInteger(random);
    }
    return std::bit_cast<uint64_t>(ModerateDouble(random));
}

}  // namespace kvur::testsupport
