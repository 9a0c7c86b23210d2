// SPDX-License-Identifier: MIT
#pragma once
// Exact decimal digits of binary fractions, and number texts written from
// them: the texts that sit exactly on a rounding boundary.
//   ExactDecimal(3, -1)              → {"15", 1}      (1.5)
//   DecimalOfMidpoint(1 << 52, -52)  → {"100000000000000011102230246251565404236316680908203125", 1}
//                                      (1 + 2^−53, halfway between 1 and the next double)
//   WriteDecimal({"15", 1}, ',', Notation::kScientific) → «1,5e0»
#include <cstdint>
#include <string>

namespace kvur::testsupport {

// |value| = 0.digits × 10^exponent; digits has no leading or trailing zero,
// and is empty for zero.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// significand × 2^exponent2, exactly.
Decimal ExactDecimal(uint64_t significand, int exponent2);
// (significand + ½) × 2^exponent2, exactly: the midpoint between
// significand and significand + 1 units of 2^exponent2.
Decimal DecimalOfMidpoint(uint64_t significand, int exponent2);

// Keeps the first `count` significant digits, cut off (not rounded).
Decimal Truncated(Decimal d, std::size_t count);

enum class Notation {
    kFixed,       // «0.00123», «1234.5», «1200»
    kScientific,  // «1.2345e3»
    kInteger,     // all digits before the exponent: «12345e-1»
};

// The text of d with the given separator; the exponent, where there is one,
// is written "e" and its signed value.
std::string WriteDecimal(const Decimal& d, char separator, Notation notation);

}  // namespace kvur::testsupport
