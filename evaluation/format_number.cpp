// SPDX-License-Identifier: MIT
#include "evaluation/format_number.h"

#include <array>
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

// Rounds the 18 digits to 15 by the 16th alone (…499 is cut, …500 rounds
// up) and drops the trailing zeros.
DecimalForm SignificantDigits(Extended magnitude) {
    DecimalForm form;
    const uint64_t eighteen = EighteenDigits(magnitude, form.exponent);
    uint64_t fifteen = eighteen / 1000;
    if (eighteen / 100 % 10 >= 5) ++fifteen;
    if (fifteen == kTenTo15) {
        fifteen = kTenTo14;
        ++form.exponent;
    }
    // Fifteen digits, 10^14 ≤ fifteen < 10^15, the last written first, two
    // at a time from the last pair up, then the first one.
    static constexpr std::array<std::array<char, 2>, 100> kPairs = [] {
        std::array<std::array<char, 2>, 100> pairs{};
        for (std::size_t n = 0; n < 100; ++n) {
            pairs[n] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
        }
        return pairs;
    }();
    for (int i = static_cast<int>(sizeof form.held) - 2; i > 0; i -= 2, fifteen /= 100) {
        std::memcpy(form.held + i, kPairs[static_cast<std::size_t>(fifteen % 100)].data(), 2);
    }
    form.held[0] = static_cast<char>('0' + fifteen);
    form.count = sizeof form.held;
    while (form.held[form.count - 1] == '0') --form.count;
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
