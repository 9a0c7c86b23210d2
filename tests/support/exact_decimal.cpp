// SPDX-License-Identifier: MIT
#include "tests/support/exact_decimal.h"

#include <algorithm>
#include <vector>

namespace kvur::testsupport {
namespace {

// A natural number in base 10^9, least significant limb first.
using Limbs = std::vector<uint32_t>;
// A limb below 10^9 times a 32-bit factor plus a 32-bit carry stays below 2^64, so each step of
// MultiplyAdd fits in uint64_t.
constexpr uint32_t kBase = 1000000000;
constexpr uint32_t kFivePower13 = 1220703125;  // the largest power of 5 below 2^32

// Zero gives no limbs at all, and otherwise the top limb is nonzero; DigitsOf relies on both.
Limbs LimbsOf(uint64_t n) {
    Limbs limbs;
    for (; n != 0; n /= kBase) {
        limbs.push_back(static_cast<uint32_t>(n % kBase));
    }
    return limbs;
}

void MultiplyAdd(Limbs& n, uint32_t factor, uint32_t addend) {
    uint64_t carry = addend;
    for (uint32_t& limb : n) {
        uint64_t sum = uint64_t{limb} * factor + carry;
        limb = static_cast<uint32_t>(sum % kBase);
        carry = sum / kBase;
    }
    // The last carry can be as large as 2^32 − 1, more than one limb holds, so up to two limbs are
    // appended. A zero carry appends nothing, which keeps zero empty.
    for (; carry != 0; carry /= kBase) {
        n.push_back(static_cast<uint32_t>(carry % kBase));
    }
}

// The product wraps silently beyond 32 bits; the one caller passes base 5 and at most 12, and 5^12
// = 244140625 fits.
uint32_t PowerOf(uint32_t base, int exponent) {
    uint32_t power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= base;
    }
    return power;
}

std::string DigitsOf(const Limbs& n) {
    std::string digits;
    for (auto limb = n.rbegin(); limb != n.rend(); ++limb) {
        std::string part = std::to_string(*limb);
        if (!digits.empty()) {
            // Limbs below the top one get their leading zeros back: {5, 1} reads "1000000005", not
            // "15".
            part.insert(0, 9 - part.size(), '0');
        }
        digits += part;
    }
    return digits;
}

// n × 2^exponent2: for a negative exponent, n × 5^−e is the same value
// times 10^e, whose digits are those of an integer.
Decimal DecimalOf(Limbs n, int exponent2) {
    int exponent10 = 0;
    if (exponent2 >= 0) {
        // 2^29 at a time keeps the factor within 32 bits and leaves a last shift of 0 to 28.
        for (; exponent2 >= 29; exponent2 -= 29) {
            MultiplyAdd(n, uint32_t{1} << 29, 0);
        }
        MultiplyAdd(n, uint32_t{1} << exponent2, 0);
    } else {
        exponent10 = exponent2;
        int fives = -exponent2;
        for (; fives >= 13; fives -= 13) {
            MultiplyAdd(n, kFivePower13, 0);
        }
        MultiplyAdd(n, PowerOf(5, fives), 0);
    }
    Decimal d;
    d.digits = DigitsOf(n);
    // Counted before the trailing zeros go, since they hold places: 10 gives "10", exponent 2,
    // then digits "1", so 0.1 × 10^2.
    d.exponent = static_cast<int>(d.digits.size()) + exponent10;
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    if (d.digits.empty()) {
        d.exponent = 0;
    }
    return d;
}

}  // namespace

Decimal ExactDecimal(uint64_t significand, int exponent2) {
    return DecimalOf(LimbsOf(significand), exponent2);
}

Decimal DecimalOfMidpoint(uint64_t significand, int exponent2) {
    Limbs n = LimbsOf(significand);
    // (s + ½) × 2^e = (2s + 1) × 2^(e − 1); doubling in limbs cannot overflow as it could in
    // uint64_t.
    MultiplyAdd(n, 2, 1);
    return DecimalOf(std::move(n), exponent2 - 1);
}

Decimal Truncated(Decimal d, std::size_t count) {
    // The minimum keeps resize from padding a shorter number with null characters.
    d.digits.resize(std::min(d.digits.size(), count));
    // The cut can expose zeros: "1005" to three digits is "100", then "1". The exponent stays, as
    // the first digit keeps its place.
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    if (d.digits.empty()) {
        d.exponent = 0;
    }
    return d;
}

std::string WriteDecimal(const Decimal& d, char separator, Notation notation) {
    const std::string& g = d.digits;
    const int length = static_cast<int>(g.size());
    if (g.empty()) {
        return notation == Notation::kFixed ? "0" : "0e0";
    }
    switch (notation) {
        case Notation::kFixed:
            // {"123", −2} becomes 0.00123: −exponent zeros follow the separator.
            if (d.exponent <= 0) {
                // Built by appending: g++ 12 at -O3 takes the concatenation
                // for an overlapping copy (-Wrestrict), a false alarm.
                std::string text = "0";
                text += separator;
                text.append(static_cast<std::size_t>(-d.exponent), '0');
                text += g;
                return text;
            }
            if (d.exponent >= length) {
                return g + std::string(static_cast<std::size_t>(d.exponent - length), '0');
            }
            return g.substr(0, static_cast<std::size_t>(d.exponent)) + separator +
                   g.substr(static_cast<std::size_t>(d.exponent));
        case Notation::kScientific:
            // The point moves from before the first digit to after it, hence exponent − 1; a lone
            // digit gets no separator.
            return g.substr(0, 1) + (length > 1 ? separator + g.substr(1) : "") + "e" +
                   std::to_string(d.exponent - 1);
        case Notation::kInteger:
            return g + "e" + std::to_string(d.exponent - length);
    }
    return g;
}

}  // namespace kvur::testsupport
