// SPDX-License-Identifier: MIT
#include "evaluation/format_number.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "evaluation/extended.h"
#include "evaluation/power_tables.h"
#include "evaluation/scale.h"

namespace kvur {
namespace {

constexpr uint64_t kTenTo14 = 100'000'000'000'000;
constexpr uint64_t kTenTo15 = 10 * kTenTo14;
constexpr uint64_t kTenTo17 = 100 * kTenTo15;
constexpr uint64_t kTenTo18 = 10 * kTenTo17;

// |v| = 0.digits × 10^exponent; the digits have no leading or trailing zero.
struct DecimalForm {
    int exponent = 0;
    char held[15];
    std::size_t count = 0;

    std::string_view Digits() const { return {held, count}; }
};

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
    return UInt64FromIntegralExtended(RoundToInteger(ScaleByPowerOfTen(magnitude, 18 - exponent, flags), flags));
}

// The 18 leading digits of |v| as a whole number 10^17 ≤ N < 10^18, with
// the exponent corrected where the estimate was one off either way.
uint64_t EighteenDigits(Extended magnitude, int& exponent) {
    FloatFlags flags;
    exponent = EstimateDecimalExponent(magnitude);
    uint64_t whole = ScaledToWhole(magnitude, exponent, flags);
    if (whole < kTenTo17) whole = ScaledToWhole(magnitude, --exponent, flags);
    if (whole >= kTenTo18) {
        // A whole number below 2^64 is an extended value as it stands.
        whole = UInt64FromIntegralExtended(RoundToInteger(Divide(ExtendedFromUInt64(whole), T1[1], flags), flags));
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
    // The digits end in the last eight's last nonzero digit, or, where those
    // are all zeros, in the first seven's, which hold a nonzero one (the
    // leading digit); the zeros counted above those seven include the byte
    // shifted in empty, hence 8 − … rather than 7 − ….
    form.count = last != 0 ? 15 - static_cast<std::size_t>(TrailingZeroDigits(last))
                           : 8 - static_cast<std::size_t>(TrailingZeroDigits(first));
    return form;
}

void WriteFixed(const DecimalForm& form, char separator, NumberText& text) {
    const std::string_view g = form.Digits();
    if (form.exponent <= 0) {
        text.Append("0");
        text.Append(1, separator);
        text.Append(static_cast<std::size_t>(-form.exponent), '0');
        text.Append(g);
        return;
    }
    const auto wholeDigits = static_cast<std::size_t>(form.exponent);
    if (g.size() <= wholeDigits) {
        text.Append(g);
        text.Append(wholeDigits - g.size(), '0');
        return;
    }
    text.Append(g.substr(0, wholeDigits));
    text.Append(1, separator);
    text.Append(g.substr(wholeDigits));
}

void WriteScientific(const DecimalForm& form, char separator, NumberText& text) {
    const std::string_view g = form.Digits();
    text.Append(g.substr(0, 1));
    if (g.size() > 1) {
        text.Append(1, separator);
        text.Append(g.substr(1));
    }
    const int exponent = form.exponent - 1;
    text.Append(exponent < 0 ? "E-" : "E");
    char digits[8];
    const auto written = std::to_chars(digits, digits + sizeof digits, std::abs(exponent));
    text.Append(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

}  // namespace

NumberText FormatNumberText(double value, char separator) {
    // Read from its bits, exactly: nothing here depends on how the compiler
    // does floating point.
    const Extended x = ExtendedFromDouble(value);
    NumberText text;
    if (IsNaN(x)) {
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
