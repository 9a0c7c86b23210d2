// SPDX-License-Identifier: MIT
#include "answer/solve_equation.h"

namespace kvur::answer {

Outcome<Solution> TrySolveEquation(std::string_view a, std::string_view b, std::string_view c, char separator) {
    const Outcome<Coefficients> coefficients = TryReadCoefficients(a, b, c, separator);
    if (coefficients.Failed()) return coefficients.GetFailure();
    const Outcome<double> discriminant = TryComputeDiscriminant(coefficients.Value());
    if (discriminant.Failed()) return discriminant.GetFailure();
    return Solution{a, b, c, separator, coefficients.Value(), discriminant.Value()};
}

Solution SolveEquation(std::string_view a, std::string_view b, std::string_view c, char separator) {
    return TrySolveEquation(a, b, c, separator).ValueOrThrow();
}

}  // namespace kvur::answer
