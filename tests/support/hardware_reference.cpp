// SPDX-License-Identifier: MIT
#include "tests/support/hardware_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#ifdef KVUR_X87_LONG_DOUBLE
namespace kvur::testsupport {
namespace {

// Reads and writes numbers in long double arithmetic as the reference for the software.
// HardwareParse gathers the digits into one whole number and scales it once by a power of ten;
// HardwareFormat scales to 18 whole digits, rounds them to 15 and lays them out. This counter is
// shared by all formatting calls, is never reset and has no locking.
long reestimates = 0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The 18 leading digits of |v| × 10^(18 − k), rounded to a whole number.
long double ScaledWhole(double magnitude, int k) {
    return HardwareRoundToInteger(HardwareScale(magnitude, 18 - k));
}

}  // namespace

std::optional<long double> HardwareParse(std::string_view text, char separator) {
    std::size_t i = 0;
    const std::size_t end = text.size();
    while (i < end && text[i] == ' ') ++i;
    const bool negative = i < end && text[i] == '-';
    if (i < end && (text[i] == '-' || text[i] == '+')) ++i;

    const std::size_t body = i;
    long double m = 0;
    int fraction = 0;
    while (i < end && IsDigit(text[i])) m = m * 10 + (text[i++] - '0');
    if (i < end && text[i] == separator) {
        for (++i; i < end && IsDigit(text[i]); ++fraction) m = m * 10 + (text[i++] - '0');
    }
    // A lone separator has moved i, so it reads as zero, while an empty text or a bare sign ends
    // here.
    if (i == body) return std::nullopt;

    // «1e4999» passes 499 and reads whole; «1e5000» stops at 500, and the 0 left over fails the
    // end check below.
    int exponent = 0;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negativeExponent = i < end && text[i] == '-';
        if (i < end && (text[i] == '-' || text[i] == '+')) ++i;
        while (i < end && IsDigit(text[i]) && exponent < 500) exponent = exponent * 10 + (text[i++] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    while (i < end && text[i] == ' ') ++i;
    if (i != end) return std::nullopt;

    // A step that overflows gives infinity, and every later step keeps it.
    if (std::isinf(m)) return std::nullopt;
    // An exponent of −4999 with 200 fraction digits would give −5199, which is raised to −5120.
    m = HardwareScale(m, std::max(exponent - fraction, -5120));
    if (std::isinf(m)) return std::nullopt;
    return negative ? -m : m;
}

std::optional<double> HardwareDouble(long double x) {
    const double d = static_cast<double>(x);
    if (std::isinf(d) && !std::isinf(x)) return std::nullopt;
    return d;
}

std::optional<double> HardwareDiscriminant(double a, double b, double c) {
    const long double t1 = static_cast<long double>(b) * b;
    // 4·a is exact in long double, so only the product with c rounds.
    const long double t2 = 4.0L * a * c;
    return HardwareDouble(t1 - t2);
}

std::string HardwareFormat(double value, char separator) {
    if (std::isnan(value)) return "NAN";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "INF";
    if (value == 0) return "0";

    const double magnitude = std::fabs(value);
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    // binaryExponent − 1 is the floor of log2, and 19728/65536 lies just under log10 2. For 12 it
    // is 3, which gives k = 1 and whole = 1.2e18; the second correction below makes that 1.2e17
    // with k = 2.
    int k = static_cast<int>(std::floor((binaryExponent - 1) * 19728 / 65536.0)) + 1;
    long double whole = ScaledWhole(magnitude, k);
    if (whole < 1e17L) {
        ++reestimates;
        whole = ScaledWhole(magnitude, --k);
    }
    if (whole >= 1e18L) {
        whole = HardwareRoundToInteger(whole / 10);
        ++k;
    }
    const auto eighteen = static_cast<uint64_t>(whole);
    uint64_t fifteen = eighteen / 1000 + (eighteen / 100 % 10 >= 5 ? 1 : 0);
    // Fifteen nines rounded up gain a digit, so the number becomes 10^14 and k moves instead.
    if (fifteen == 1'000'000'000'000'000) {
        fifteen /= 10;
        ++k;
    }
    std::string g = std::to_string(fifteen);
    g.erase(g.find_last_not_of('0') + 1);

    const std::size_t length = g.size();
    if (k < -3 || k > 15) {
        return sign + g[0] + (length > 1 ? separator + g.substr(1) : "") + "E" + std::to_string(k - 1);
    }
    if (k <= 0) return sign + "0" + separator + std::string(static_cast<std::size_t>(-k), '0') + g;
    const auto wholeDigits = static_cast<std::size_t>(k);
    if (length <= wholeDigits) return sign + g + std::string(wholeDigits - length, '0');
    return sign + g.substr(0, wholeDigits) + separator + g.substr(wholeDigits);
}

long HardwareFormatReestimates() { return reestimates; }

}  // namespace kvur::testsupport
#endif
