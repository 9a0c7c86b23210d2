// SPDX-License-Identifier: MIT
#pragma once
// Number reading and writing done a second time on the x87 unit: the steps
// of ParseNumber, ReadCoefficients, ComputeDiscriminant and FormatNumber
// written out with long double arithmetic and the same power tables (by
// HardwareScale), so that the software arithmetic can be checked against
// the hardware whole. Only where long double is the x87 format.
//   HardwareParse("1.5", '.') → 1.5L        HardwareParse("1e5000", '.') → nullopt
//   HardwareFormat(0.1, ',') → "0,1"
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/extended_testing.h"

#ifdef KVUR_X87_LONG_DOUBLE
namespace kvur::testsupport {

// The value of a number text, or nullopt where the text is no number or
// lies beyond the extended range.
std::optional<long double> HardwareParse(std::string_view text, char separator);
// x rounded to a double, or nullopt where that overflows.
std::optional<double> HardwareDouble(long double x);
// D = b·b − (4·a)·c rounded to a double, or nullopt where that overflows.
std::optional<double> HardwareDiscriminant(double a, double b, double c);
// The 15-digit general format of a finite or non-finite value.
std::string HardwareFormat(double value, char separator);
// How many HardwareFormat calls found the first estimate of the decimal
// exponent one too high (a value below 1 just under a power of ten).
long HardwareFormatReestimates();

}  // namespace kvur::testsupport
#endif
