#include "cli/one_shot.h"

#include "cli/solve_equation.h"
#include "evaluation/failures.h"
#include "evaluation/full_stop.h"

namespace kvur::cli {

int EvaluateOnce(const std::array<std::string_view, 3>& coefficients, std::ostream& out,
                 std::ostream& err) {
    try {
        Solution solution = SolveEquation(coefficients[0], coefficients[1], coefficients[2]);
        out << solution.report << '\n' << solution.verdict << '\n';
        return 0;
    } catch (const Exception& failure) {
        err << WithFullStop(failure.Message()) << '\n';
        return 1;
    }
}

}  // namespace kvur::cli
