// SPDX-License-Identifier: MIT
#include "evaluation/format_number.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "evaluation/extended.h"
#include "evaluation/format_number_internal.h"
#include "evaluation/scale.h"

namespace kvur {
namespace {

constexpr uint64_t kTenTo14 = 100'000'000'000'000;
constexpr uint64_t kTenTo15 = 10 * kTenTo14;
constexpr uint64_t kTenTo17 = 100 * kTenTo15;
constexpr uint64_t kTenTo18 = 10 * kTenTo17;

// |v| = 0.digits × 10^exponent; the digits, the first `count` held, have no
// leading or trailing zero. All 15 are held, the trailing zeros too, and
// past them 16 more '0's: a copy of 16 bytes may start at any digit.
struct DecimalForm {
    int exponent = 0;
    char held[31];
    std::size_t count = 0;
};

// The width of the copies that take digits from a DecimalForm's held into
// a NumberText's room; a piece has at most 15 digits.
constexpr std::size_t kPiece = 16;

// The decimal exponent K of |v| (10^(K−1) ≤ |v| < 10^K), or one off: log10(2)
// ≈ 19728 / 65536, applied to the binary exponent. The factor is a little
// small, so for |v| ≥ 1 the estimate is K or K − 1; below 1 it can exceed K
// by one, as for 9.95e-265 (2^−877 ≤ |v| < 10^−264, estimate −263). In C++20
// >> of a negative number floors, as the estimate needs.
int EstimateDecimalExponent(Extended magnitude) {
    // Positive, so the field is the biased exponent alone; a double's
    // subnormals are normal here, down to 2^−1074.
    const int binaryExponent = magnitude.signExponent - kExtendedBias;
    return ((binaryExponent * 19728) >> 16) + 1;
}

// |v| × 10^(18 − exponent) in extended arithmetic, rounded to a whole
// number. For any estimate of the exponent that is exact or one off, that
// number lies below 10^19, so below 2^64.
uint64_t ScaledToWhole(Extended magnitude, int exponent, FloatFlags& flags) {
    return UInt64FromRoundedExtended(ScaleByPowerOfTen(magnitude, 18 - exponent, flags), flags);
}

// The 18 leading digits of |v| as a whole number 10^17 ≤ N < 10^18, with
// the exponent corrected where the estimate was one off either way.
uint64_t EighteenDigits(Extended magnitude, int& exponent) {
    FloatFlags flags;
    exponent = EstimateDecimalExponent(magnitude);
    uint64_t whole = ScaledToWhole(magnitude, exponent, flags);
    if (whole < kTenTo17) whole = ScaledToWhole(magnitude, --exponent, flags);
    if (whole >= kTenTo18) {
        whole = TenthToNearestEven(whole);
        ++exponent;
    }
    return whole;
}

// The decimal digits of n < 10^8, all eight with leading zeros, as the
// values 0 … 9 in the bytes of a word, the first digit in the lowest byte
// (so that the word, stored from its lowest byte up, reads in order). Lane
// by lane within the word: n into two halves of four digits (32-bit lanes),
// each into two pairs (16-bit lanes), each pair into two digits (bytes).
// The divisions are by multiplication, exact over the lanes' ranges: x /
// 100 is x × 10486 >> 20 for x < 10^4 (the error x × 2.3·10^−7 stays
// below the 0.01 that x / 100's fraction is short of 1), x / 10 is x × 103
// >> 10 for x < 100 (error below 0.06, fraction at most 0.9); no product
// leaves its lane (9999 × 10486 < 2^27, 99 × 103 < 2^14).
uint64_t EightDigitValues(uint32_t n) {
    const uint64_t fours = n / 10'000 | (uint64_t{n % 10'000} << 32);
    const uint64_t fourHundreds = ((fours * 10486) >> 20) & 0x0000007f0000007f;
    const uint64_t pairs = ((fours - 100 * fourHundreds) << 16) | fourHundreds;
    const uint64_t tens = ((pairs * 103) >> 10) & 0x000f000f000f000f;
    return ((pairs - 10 * tens) << 8) | tens;
}

// Stores the word's bytes from the lowest up, whatever the byte order of
// the machine: where the lowest byte comes first, as the word stands.
void StoreBytesInOrder(char* to, uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(to, &word, sizeof word);
    } else {
        for (std::size_t i = 0; i < sizeof word; ++i) to[i] = static_cast<char>(word >> (8 * i));
    }
}

// How many of the digits that EightDigitValues gives end in zeros: the
// zero bytes above the highest nonzero one.
int TrailingZeroDigits(uint64_t digitValues) { return std::countl_zero(digitValues) / 8; }

// Rounds the 18 digits to 15 by the 16th alone (…499 is cut, …500 rounds
// up) and drops the trailing zeros.
DecimalForm SignificantDigits(Extended magnitude) {
    DecimalForm form;
    const uint64_t eighteen = EighteenDigits(magnitude, form.exponent);
    // Up by one where the last three digits, the 16th's at their head, make
    // 500 or more: by the 16th alone.
    uint64_t fifteen = (eighteen + 500) / 1000;
    if (fifteen == kTenTo15) {
        fifteen = kTenTo14;
        ++form.exponent;
    }
    // Fifteen digits, 10^14 ≤ fifteen < 10^15: the first seven, then the
    // last eight over the eighth byte of the first word, which holds the
    // leading zero shifted out.
    // '0' is 0x30 and a digit's value below 16: or-ing adds it.
    constexpr uint64_t kAsciiZeros = 0x3030303030303030;
    const uint64_t first = EightDigitValues(static_cast<uint32_t>(fifteen / 100'000'000)) >> 8;
    const uint64_t last = EightDigitValues(static_cast<uint32_t>(fifteen % 100'000'000));
    StoreBytesInOrder(form.held, first | kAsciiZeros);
    StoreBytesInOrder(form.held + 7, last | kAsciiZeros);
    StoreBytesInOrder(form.held + 15, kAsciiZeros);
    StoreBytesInOrder(form.held + 23, kAsciiZeros);
    // The digits end in the last eight's last nonzero digit, or, where those
    // are all zeros, in the first seven's, which hold a nonzero one (the
    // leading digit); the zeros counted above those seven include the byte
    // shifted in empty, hence 8 − … rather than 7 − ….
    form.count = last != 0 ? 15 - static_cast<std::size_t>(TrailingZeroDigits(last))
                           : 8 - static_cast<std::size_t>(TrailingZeroDigits(first));
    return form;
}

// Fixed notation for exponents −3 … 15. The pieces of 16 bytes start in
// the text at 16 at most (a sign, 14 whole digits, the separator), so the
// room holds them, and in held at 14 at most, so held does.
void WriteFixed(const DecimalForm& form, char separator, NumberText& text) {
    if (form.exponent <= 0) {
        // 0.0001 and up: "0", the separator, up to three zeros, the digits.
        text.Append("0");
        text.Append(separator);
        text.AppendPrefix<4>("0000", static_cast<std::size_t>(-form.exponent));
        text.AppendPrefix<kPiece>(form.held, form.count);
        return;
    }
    // The whole part: the digits and, where they end before it does, the
    // trailing zeros held after them.
    const auto wholeDigits = static_cast<std::size_t>(form.exponent);
    text.AppendPrefix<kPiece>(form.held, wholeDigits);
    if (form.count <= wholeDigits) return;
    text.Append(separator);
    text.AppendPrefix<kPiece>(form.held + wholeDigits, form.count - wholeDigits);
}

// The decimal exponent's magnitude, 5 to 324 in scientific notation, in its
// one to three digits.
void AppendExponentDigits(unsigned n, NumberText& text) {
    const char digits[6] = {static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10),
                            static_cast<char>('0' + n % 10)};
    const std::size_t leadingZeros = n >= 100 ? 0 : n >= 10 ? 1 : 2;
    text.AppendPrefix<4>(digits + leadingZeros, 3 - leadingZeros);
}

// Scientific notation: its pieces end before 24 (a sign, a digit, the
// separator, 14 digits, "E-", three digits).
void WriteScientific(const DecimalForm& form, char separator, NumberText& text) {
    text.Append(form.held[0]);
    if (form.count > 1) {
        text.Append(separator);
        text.AppendPrefix<kPiece>(form.held + 1, form.count - 1);
    }
    const int exponent = form.exponent - 1;
    text.AppendPrefix<2>("E-", exponent < 0 ? 2 : 1);
    AppendExponentDigits(static_cast<unsigned>(std::abs(exponent)), text);
}

}  // namespace

NumberText FormatNumberText(double value, char separator) {
    // Read from its bits, exactly: nothing here depends on how the compiler
    // does floating point.
    const Extended x = ExtendedFromDouble(value);
    NumberText text;
    // Asked of the exponent alone first: a NaN's is the infinities'.
    if (!IsFinite(x) && IsNaN(x)) {
        text.Append("NAN");
        return text;
    }
    if (IsNegative(x) && !IsZero(x)) text.Append("-");
    if (!IsFinite(x)) {
        text.Append("INF");
        return text;
    }
    if (IsZero(x)) {
        text.Append("0");
        return text;
    }

    const DecimalForm form = SignificantDigits(IsNegative(x) ? Negate(x) : x);
    if (form.exponent >= -3 && form.exponent <= 15) {
        WriteFixed(form, separator, text);
    } else {
        WriteScientific(form, separator, text);
    }
    return text;
}

std::string FormatNumber(double value, char separator) { return std::string(FormatNumberText(value, separator).View()); }

}  // namespace kvur
