#include "one_shot.h"

#include "evaluation.h"
#include "failures.h"
#include "full_stop.h"

namespace kvur::cli {

int EvaluateOnce(const std::array<std::string_view, 3>& coefficients, std::ostream& out,
                 std::ostream& err) {
    try {
        Evaluation evaluation = Evaluate(coefficients[0], coefficients[1], coefficients[2]);
        out << evaluation.report << '\n' << evaluation.verdict << '\n';
        return 0;
    } catch (const Exception& failure) {
        err << WithFullStop(failure.Message()) << '\n';
        return 1;
    }
}

}  // namespace kvur::cli
