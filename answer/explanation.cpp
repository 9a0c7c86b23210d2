// SPDX-License-Identifier: MIT
#include "answer/explanation.h"

#include "evaluation/format_number.h"

namespace kvur::answer {

// Formats the doubles of the solution, not its input texts, with the solution's own separator,
// then derives the roots report and the plot from that same solution.
Explanation Explain(const Solution& solution) {
    const auto [a, b, c] = solution.coefficients;
    const char separator = solution.separator;
    Explanation explanation;
    explanation.coefficients = "a = " + FormatNumber(a, separator) + "; b = " + FormatNumber(b, separator) +
                               "; c = " + FormatNumber(c, separator);
    explanation.report = ExplainRoots(solution);
    // Must precede the plot, which takes the roots and vertex found here.
    explanation.plot = DescribePlot(solution.coefficients, explanation.report.roots, explanation.report.vertex,
                                    separator);
    return explanation;
}

}  // namespace kvur::answer
