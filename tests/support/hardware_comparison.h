// SPDX-License-Identifier: MIT
#pragma once
// One case done twice, by the software and on the x87 unit, and compared:
// the result's bits (or text) and the flags must agree. A comparison gives
// what the hardware raised and a mismatch: "" when the two agree, otherwise
// the case and both answers,
//   "3fff:8000000000000000, 3fbf:8000000000000000 → 3fff:8000000000000001
//    inexact, x87 gives 3fff:8000000000000000 inexact"
// A text that fails to read is the answer "EConvertError" on either side.
// Only where long double is the x87 format.
#include <string>
#include <string_view>

#include "evaluation/extended.h"
#include "tests/support/extended_testing.h"

#ifdef KVUR_X87_LONG_DOUBLE
namespace kvur::testsupport {

using BinaryOperation = Extended (*)(Extended, Extended, FloatFlags&);

struct Comparison {
    std::string mismatch;    // "" when software and hardware agree
    FloatFlags flags;        // what the hardware raised
    bool subnormal = false;  // the hardware's result is below the normal range, and not zero
};

// "" when `software` equals `hardware`, else "input → software, x87 gives hardware".
std::string Mismatch(std::string_view input, std::string_view software, std::string_view hardware);
// «text», cut after 120 bytes: «1.5», «99999…» (5000 bytes)
std::string Shown(std::string_view text);

// `software` against `hardware` (HardwareAdd, …) on a and b.
Comparison CompareBinary(BinaryOperation software, BinaryOperation hardware, Extended a, Extended b);
Comparison CompareRoundToInteger(Extended x);
Comparison CompareDoubleFromExtended(Extended x);
// An exact conversion: no flags.
Comparison CompareExtendedFromDouble(double d);
// ScaleByPowerOfTen(x, n) against HardwareScale, for x ≥ 0 and n below 5120.
Comparison CompareScale(Extended x, int n);
// ParseNumber against HardwareParse.
Comparison CompareParse(std::string_view text, char separator);
// FormatNumber against HardwareFormat.
Comparison CompareFormat(double value, char separator);

}  // namespace kvur::testsupport
#endif
