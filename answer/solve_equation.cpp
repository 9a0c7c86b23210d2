// SPDX-License-Identifier: MIT
#include "answer/solve_equation.h"

namespace kvur::answer {

Solution SolveEquation(std::string_view a, std::string_view b, std::string_view c, char separator) {
    Coefficients coefficients = ReadCoefficients(a, b, c, separator);
    return {a, b, c, separator, coefficients, ComputeDiscriminant(coefficients)};
}

}  // namespace kvur::answer
