/*
 * Evaluates one equation from its three texts: the report is made from those texts and D, the
 * verdict from D alone.
 */
#include "evaluation.h"

#include "report.h"

namespace kvur::cli {

Evaluation Evaluate(std::string_view a, std::string_view b, std::string_view c) {
    Coefficients coefficients = ReadCoefficients(a, b, c);
    double d = ComputeDiscriminant(coefficients);
    return {coefficients, d, DiscriminantReport(a, b, c, d), RootVerdict(d)};
}

}  // namespace kvur::cli
