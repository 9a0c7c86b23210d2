// SPDX-License-Identifier: MIT
#include "evaluation/discriminant.h"

#include "evaluation/extended.h"
#include "evaluation/failures.h"
#include "evaluation/hot_inline.h"
#include "evaluation/parse_number.h"

namespace kvur {
namespace {

// The one rounding of an extended result to the double that is handed on;
// a value beyond the double range ends the command.
Outcome<double> RoundToDouble(Extended x) {
    FloatFlags flags;
    const double d = DoubleFromExtended(x, flags);
    if (flags.overflow) return Failure::Overflow();
    return d;
}

// A number text read and rounded to a double, or its failure; parse(text)
// is TryParseNumber's reading of it.
template <class Parse>
KVUR_HOT_INLINE Outcome<double> ReadCoefficient(std::string_view text, Parse&& parse) {
    const Outcome<Extended> value = parse(text);
    if (value.Failed()) return value.GetFailure();
    // Field by field: TryParseNumber stored the value a field at a time, and
    // a copy of the whole would load the sign and exponent together with
    // the six bytes of padding behind them, wider than the store, which the
    // processor cannot forward (a stall of some 2 % of a batch's time on
    // one pinned core, kvur_batch_bench of bench/batch/).
    const Extended& parsed = value.Value();
    return RoundToDouble(Extended{parsed.signExponent, parsed.significand});
}

// Always inlined: the batch's D is the hottest caller, and a call there,
// with its three values through memory, took some 2 % of an answer's
// instructions (bench/instructions.sh).
[[gnu::always_inline]] inline ExtendedDiscriminant StepsOfDiscriminant(const Coefficients& coefficients) {
    // Products of two doubles always lie within the extended range, so no
    // step before the last rounding can overflow.
    FloatFlags flags;
    const Extended a = ExtendedFromDouble(coefficients.a);
    const Extended b = ExtendedFromDouble(coefficients.b);
    const Extended c = ExtendedFromDouble(coefficients.c);
    const Extended square = Multiply(b, b, flags);
    const Extended product = Multiply(TimesFour(a, flags), c, flags);
    return {square, product, Subtract(square, product, flags)};
}

// The three read with parse(text, i), i the coefficient's place. Always
// inlined (natively, hot_inline.h): each TryReadCoefficients keeps it in
// place.
template <class Parse>
KVUR_HOT_INLINE Outcome<Coefficients> ReadEach(std::string_view a, std::string_view b, std::string_view c,
                                               Parse&& parse) {
    // Each text handed on as it came, not gathered into a list first: c
    // comes on the stack in two 8-byte halves, and copying it as one 16-byte
    // piece would load it wider than it was stored, which the processor
    // cannot forward.
    Coefficients coefficients;
    Failure failure;
    const auto read = [&parse, &failure](std::string_view text, int place, double& coefficient) {
        const Outcome<double> value = ReadCoefficient(text, [&parse, place](std::string_view t) { return parse(t, place); });
        if (value.Failed()) {
            failure = value.GetFailure();
            return false;
        }
        coefficient = value.Value();
        return true;
    };
    if (read(a, 0, coefficients.a) && read(b, 1, coefficients.b) && read(c, 2, coefficients.c)) return coefficients;
    return failure;
}

}  // namespace

Outcome<Coefficients> TryReadCoefficients(std::string_view a, std::string_view b, std::string_view c,
                                          char separator) {
    return ReadEach(a, b, c, [separator](std::string_view text, int) { return TryParseNumber(text, separator); });
}

Outcome<Coefficients> TryReadCoefficients(std::string_view a, std::string_view b, std::string_view c, char separator,
                                          ShortReadings& readings) {
    return ReadEach(a, b, c, [separator, &readings](std::string_view text, int place) {
        return TryParseNumber(text, separator, readings[static_cast<std::size_t>(place)]);
    });
}

ExtendedDiscriminant ComputeExtendedDiscriminant(const Coefficients& coefficients) {
    return StepsOfDiscriminant(coefficients);
}

Outcome<double> TryComputeDiscriminant(const Coefficients& coefficients) {
    return RoundToDouble(StepsOfDiscriminant(coefficients).d);
}

Outcome<double> TryComputeDiscriminant(const Coefficients& coefficients, Extended& extended) {
    extended = StepsOfDiscriminant(coefficients).d;
    return RoundToDouble(extended);
}

Coefficients ReadCoefficients(std::string_view a, std::string_view b, std::string_view c, char separator) {
    return TryReadCoefficients(a, b, c, separator).ValueOrThrow();
}

double ComputeDiscriminant(const Coefficients& coefficients) {
    return TryComputeDiscriminant(coefficients).ValueOrThrow();
}

}  // namespace kvur
