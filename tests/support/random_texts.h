// SPDX-License-Identifier: MIT
#pragma once
// Random number texts and double bit patterns, drawn from the corners that
// decide reading and writing numbers: digit strings of every length up to
// thousands of digits, exponents next to the edges of the double and
// extended ranges, of the exponent syntax and of the power tables, exact
// midpoints between neighbouring doubles and extended values (and texts a
// hair above and below them), subnormals, blanks, both separators, and
// broken syntax. The same seed gives the same cases everywhere.
//   RandomNumberText(random, '.') → «-0.000123456e-300», «1,5», « 7e», «1e5000» …
#include <cstdint>
#include <string>

#include "tests/support/random.h"

namespace kvur::testsupport {

// Any text that reading might meet, well-formed or not, for the separator.
std::string RandomNumberText(Random& random, char separator);
// Mostly well-formed numbers, most of them within the double range: the
// texts for which a whole evaluation gets as far as the discriminant.
std::string RandomValueText(Random& random, char separator);
// `value` as the C library's "%.*g" writes it, or "%.*G" with capitalE, with
// `precision` significant digits and the separator for the point:
//   PrintedText(0.1, 17, ',', false) → «0,10000000000000001»
//   PrintedText(1e-300, 1, '.', true) → «1E-300»
std::string PrintedText(double value, int precision, char separator, bool capitalE = false);
// The bits of a double: any pattern, subnormals, zeros, infinities, NaNs,
// neighbours of powers of ten and of 15-digit rounding boundaries.
uint64_t RandomDoubleBits(Random& random);

}  // namespace kvur::testsupport
