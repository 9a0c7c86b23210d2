// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "evaluation/extended.h"
#include "evaluation/failures.h"
#include "evaluation/parse_number.h"

namespace kvur {

struct Coefficients {
    double a = 0;
    double b = 0;
    double c = 0;
};

// Parses a, then b, then c, each rounded once to a double; the first failure
// ends it, so with a = «x» and b = «1e999» the failure is about «x».
// separator is the decimal separator of all three (ParseNumber).
//   «1.7976931348623159e308» → EOverflow      «1e-400» → 0
Coefficients ReadCoefficients(std::string_view a, std::string_view b, std::string_view c, char separator);

// D = b·b − (4·a)·c, each step rounded to extended, the result rounded once
// to a double; EOverflow when that double would be infinite.
//   (1, 5, 6) → 1      (1e200, 2e200, 1e200) → 0      (1, 1e200, 1) → EOverflow
//   (1e-200, 0, 1e-200) → -0
double ComputeDiscriminant(const Coefficients& coefficients);

// D's steps in extended, before the one rounding to a double: the square
// b·b, the product (4·a)·c, and d = square − product, each rounded to
// extended. Never an overflow: products of doubles lie within the range.
//   (1, 5, 6) → {25, 24, 1}      (1, 0.2, 0.01) → d ≈ 3.6e-18, of the doubles
struct ExtendedDiscriminant {
    Extended square;
    Extended product;
    Extended d;
};
ExtendedDiscriminant ComputeExtendedDiscriminant(const Coefficients& coefficients);

// The same two with the failure given as a value, not thrown; an invalid
// number's failure views its text.
Outcome<Coefficients> TryReadCoefficients(std::string_view a, std::string_view b, std::string_view c,
                                          char separator);
// The same, and each text's short reading (TryParseNumber's) into readings,
// a, b, c in turn, for the exact D: one pass over the texts.
using ShortReadings = std::array<std::optional<ShortNumber>, 3>;
Outcome<Coefficients> TryReadCoefficients(std::string_view a, std::string_view b, std::string_view c, char separator,
                                          ShortReadings& readings);
Outcome<double> TryComputeDiscriminant(const Coefficients& coefficients);
// The same, and D in extended before its rounding to a double (what
// FindRoots starts from), so that it is worked out once.
Outcome<double> TryComputeDiscriminant(const Coefficients& coefficients, Extended& extended);

}  // namespace kvur
