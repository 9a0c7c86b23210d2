// SPDX-License-Identifier: MIT
#include "cli/solve_equation.h"

namespace kvur::cli {

Solution SolveEquation(std::string_view a, std::string_view b, std::string_view c) {
    // A failure here or in the discriminant goes straight to the caller, with no Solution made.
    Coefficients coefficients = ReadCoefficients(a, b, c);
    return {a, b, c, coefficients, ComputeDiscriminant(coefficients)};
}

}  // namespace kvur::cli
