// SPDX-License-Identifier: MIT
#include "evaluation/format_number.h"

#include <cstdint>
#include <cstdlib>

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
    std::string digits;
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

// |v| × 10^(18 − exponent) in extended arithmetic, rounded to a whole number.
Extended ScaledToWhole(Extended magnitude, int exponent, FloatFlags& flags) {
    return RoundToInteger(ScaleByPowerOfTen(magnitude, 18 - exponent, flags), flags);
}

// The 18 leading digits of |v| as a whole number 10^17 ≤ N < 10^18, with
// the exponent corrected where the estimate was one off either way.
uint64_t EighteenDigits(Extended magnitude, int& exponent) {
    FloatFlags flags;
    exponent = EstimateDecimalExponent(magnitude);
    Extended whole = ScaledToWhole(magnitude, exponent, flags);
    if (UInt64FromIntegralExtended(whole) < kTenTo17) {
        --exponent;
        whole = ScaledToWhole(magnitude, exponent, flags);
    }
    if (UInt64FromIntegralExtended(whole) >= kTenTo18) {
        whole = RoundToInteger(Divide(whole, T1[1], flags), flags);
        ++exponent;
    }
    return UInt64FromIntegralExtended(whole);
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
    form.digits = std::to_string(fifteen);
    form.digits.erase(form.digits.find_last_not_of('0') + 1);
    return form;
}

void WriteFixed(const DecimalForm& form, char separator, std::string& text) {
    const std::string& g = form.digits;
    if (form.exponent <= 0) {
        text.append("0").append(1, separator).append(static_cast<size_t>(-form.exponent), '0');
        text.append(g);
        return;
    }
    const auto wholeDigits = static_cast<size_t>(form.exponent);
    if (g.size() <= wholeDigits) {
        text.append(g).append(wholeDigits - g.size(), '0');
        return;
    }
    text.append(g, 0, wholeDigits).append(1, separator).append(g, wholeDigits);
}

void WriteScientific(const DecimalForm& form, char separator, std::string& text) {
    const std::string& g = form.digits;
    text.append(1, g[0]);
    if (g.size() > 1) text.append(1, separator).append(g, 1);
    const int exponent = form.exponent - 1;
    text.append(exponent < 0 ? "E-" : "E").append(std::to_string(std::abs(exponent)));
}

}  // namespace

std::string FormatNumber(double value, char separator) {
    // Read from its bits, exactly: nothing here depends on how the compiler
    // does floating point.
    const Extended x = ExtendedFromDouble(value);
    if (IsNaN(x)) return "NAN";
    std::string text = IsNegative(x) ? "-" : "";
    if (!IsFinite(x)) return text + "INF";
    if (IsZero(x)) return "0";

    const DecimalForm form = SignificantDigits(IsNegative(x) ? Negate(x) : x);
    if (form.exponent >= -3 && form.exponent <= 15) {
        WriteFixed(form, separator, text);
    } else {
        WriteScientific(form, separator, text);
    }
    return text;
}

}  // namespace kvur
