#include "cli/solve_equation.h"

#include "evaluation/report.h"

namespace kvur::cli {

Solution SolveEquation(std::string_view a, std::string_view b, std::string_view c) {
    Coefficients coefficients = ReadCoefficients(a, b, c);
    double d = ComputeDiscriminant(coefficients);
    return {coefficients, d, DiscriminantReport(a, b, c, d), RootVerdict(d)};
}

}  // namespace kvur::cli
