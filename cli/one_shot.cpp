// SPDX-License-Identifier: MIT
#include "cli/one_shot.h"

#include "answer/roots_report.h"
#include "answer/solve_equation.h"
#include "cli/error_line.h"
#include "text/failure_text.h"
#include "evaluation/failures.h"

namespace kvur::cli {

namespace {

void WriteRoots(const answer::Solution& solution, Output& out) {
    const answer::RootsReport report = answer::ExplainRoots(solution);
    out.Append(report.rootsText);
    out.Append('\n');
    // An empty note gets no line of its own, so no blank line follows the roots.
    if (!report.exactNote.empty()) {
        out.Append(report.exactNote);
        out.Append('\n');
    }
}

}  // namespace

int EvaluateOnce(const std::array<std::string_view, 3>& coefficients, char separator, bool roots, Output& out,
                 std::string& err) {
    try {
        // Solving comes before the first Append, so coefficients that cannot be read leave nothing
        // of this call in out, only err filled and status 1.
        const answer::Solution solution =
            answer::SolveEquation(coefficients[0], coefficients[1], coefficients[2], separator);
        solution.WriteReport([&out](std::string_view piece) { out.Append(piece); });
        out.Append('\n');
        out.Append(solution.Verdict());
        out.Append('\n');
        if (roots) WriteRoots(solution, out);
        return 0;
    } catch (const Exception& failure) {
        // Only the evaluation's failures end here; an OutputError from an Append goes on to main,
        // which reports it as standard output's.
        err = ErrorLine(WithFullStop(failure.Message()));
        return 1;
    }
}

}  // namespace kvur::cli
