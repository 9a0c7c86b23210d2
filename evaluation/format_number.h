// SPDX-License-Identifier: MIT
#pragma once
// The general number format with 15 significant digits: the value is scaled
// to an 18-digit whole number in extended arithmetic, rounded to 15 digits
// by its 16th, stripped of trailing zeros, and written in fixed notation for
// decimal exponents −3 … 15 (0.0001 ≤ |v| < 10^15), scientific otherwise.
//   0, -0 → "0"       12.25 → "12.25"       1/3 → "0.333333333333333"
//   0.00001 → "1E-5"  999999999999999.5 → "1E15"   -1.5e-7 → "-1.5E-7"
//   largest double → "1.79769313486232E308"   +inf → "INF"   NaN → "NAN"
// With ',' as separator 12.25 → "12,25". The text has at most 22 characters.
#include <string>

namespace kvur {

std::string FormatNumber(double value, char separator);

}  // namespace kvur
