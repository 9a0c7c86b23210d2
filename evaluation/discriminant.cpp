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

Coefficients ReadCoefficients(std::string_view a, std::string_view b, std::string_view c) {
    Coefficients k;
    k.a = RoundToDouble(ParseNumber(a));
    k.b = RoundToDouble(ParseNumber(b));
    k.c = RoundToDouble(ParseNumber(c));
    return k;
}

double ComputeDiscriminant(const Coefficients& k) {
    // Products of two doubles always lie within the extended range, so no
    // step before the last rounding can overflow.
    FloatFlags flags;
    const Extended a = ExtendedFromDouble(k.a);
    const Extended b = ExtendedFromDouble(k.b);
    const Extended c = ExtendedFromDouble(k.c);
    const Extended t1 = Multiply(b, b, flags);
    const Extended t2 = Multiply(Multiply(ExtendedFromUInt64(4), a, flags), c, flags);
    return RoundToDouble(Subtract(t1, t2, flags));
}

}  // namespace kvur
