// SPDX-License-Identifier: MIT
#include "cli/one_shot.h"

#include "cli/solve_equation.h"
#include "cli/terminal_text.h"
#include "evaluation/failures.h"
#include "evaluation/full_stop.h"

namespace kvur::cli {

int EvaluateOnce(const std::array<std::string_view, 3>& coefficients, Output& out, std::string& err) {
    try {
        Solution solution = SolveEquation(coefficients[0], coefficients[1], coefficients[2]);
        solution.WriteReport([&out](std::string_view piece) { out.Append(piece); });
        out.Append('\n');
        out.Append(solution.Verdict());
        out.Append('\n');
        return 0;
    } catch (const Exception& failure) {
        err = ErrorLine(WithFullStop(failure.Message()));
        return 1;
    }
}

}  // namespace kvur::cli
