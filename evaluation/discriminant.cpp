// SPDX-License-Identifier: MIT
#include "evaluation/discriminant.h"

#include "evaluation/extended.h"
#include "evaluation/failures.h"
#include "evaluation/parse_number.h"

namespace kvur {
namespace {

// The one rounding of an extended result to the double that is handed on;
// a value beyond the double range ends the command.
double RoundToDouble(Extended x) {
    FloatFlags flags;
    const double d = DoubleFromExtended(x, flags);
    if (flags.overflow) throw EOverflow();
    return d;
}

}  // namespace

Coefficients ReadCoefficients(std::string_view a, std::string_view b, std::string_view c, char separator) {
    Coefficients coefficients;
    coefficients.a = RoundToDouble(ParseNumber(a, separator));
    coefficients.b = RoundToDouble(ParseNumber(b, separator));
    coefficients.c = RoundToDouble(ParseNumber(c, separator));
    return coefficients;
}

double ComputeDiscriminant(const Coefficients& coefficients) {
    // Products of two doubles always lie within the extended range, so no
    // step before the last rounding can overflow.
    FloatFlags flags;
    const Extended a = ExtendedFromDouble(coefficients.a);
    const Extended b = ExtendedFromDouble(coefficients.b);
    const Extended c = ExtendedFromDouble(coefficients.c);
    const Extended t1 = Multiply(b, b, flags);
    const Extended t2 = Multiply(Multiply(ExtendedFromUInt64(4), a, flags), c, flags);
    return RoundToDouble(Subtract(t1, t2, flags));
}

}  // namespace kvur
