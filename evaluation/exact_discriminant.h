// SPDX-License-Identifier: MIT
#pragma once
// The sign of the exact D = b² − 4ac of the coefficient texts read as exact
// decimal numbers (the reading's own syntax), where the binary D is only
// the rounded one:
//   ("1", "0.2", "0.01", '.') → Zero, "0"        (the binary D is 5.6e-19)
//   ("1", "5", "6", '.')      → Positive, "1"
//   ("1", "0,1", "1", ',')    → Negative, "-3,99"
//   ("1e-30", "1", "1e30", '.') → Negative, "-3"
//   ("1", "1.000000000000000000001", "0", '.') → Positive, "" (43 significant digits)
// Decided cheaply from an error bound on the extended D where it can tell;
// with big integers (Boost.Multiprecision's cpp_int) only where it cannot,
// and Undecided where the exact D would take more digits than the bound of
// docs/roots.md allows: never a hang, never unbounded memory.
#include <cstddef>
#include <string>
#include <string_view>

#include "evaluation/discriminant.h"

namespace kvur {

enum class ExactSign { Negative, Zero, Positive, Undecided };

struct ExactDiscriminant {
    ExactSign sign = ExactSign::Undecided;  // Undecided: the texts are too long to decide within the bound
    // The exact D as a decimal in the number syntax with the separator, when
    // it has at most 40 significant digits and was worked out in integers
    // (always for the usual texts; where long texts were decided by their
    // sizes or the error bound alone, not); else "". Fixed notation from
    // 0.0001 to below 10^15, as the number format has it, else scientific:
    //   -3.99 → "-3.99"     1.5e-30 → "1.5E-30"     0 → "0"     1e20 → "1E20"
    std::string value;
};

// The texts must be ones ReadCoefficients accepts with this separator.
ExactDiscriminant DecideExactDiscriminant(std::string_view a, std::string_view b, std::string_view c,
                                          char separator);

// The exact D's text takes at most 63 bytes: a sign, 40 significant digits
// and either a separator and "0.0000" (47 in all: "-0.0000399…") or a
// separator, "E" and the exponent, a 64-bit integer's text of at most 20
// characters (a text of a megabyte of zeros has an exponent of 7 digits).
constexpr std::size_t kExactTextRoom = 64;

// The sign, and the size of the exact D's text written (0 where
// ExactDiscriminant's value is "").
struct ExactSignAndText {
    ExactSign sign = ExactSign::Undecided;
    std::size_t size = 0;
};

// The same decision with the texts' short readings as TryReadCoefficients
// gave them (a, b, c in turn), which spare reading those texts again, the
// exact D's text written at text (room for kExactTextRoom bytes) and not
// into a string: the batch writes it straight into its answer.
//   ("1", "0,1", "1", ',', readings, text) → {Negative, 5}, text "-3,99"
ExactSignAndText WriteExactDiscriminant(std::string_view a, std::string_view b, std::string_view c, char separator,
                                        const ShortReadings& readings, char* text);

}  // namespace kvur
