// SPDX-License-Identifier: MIT
#include "answer/solve_equation.h"

namespace kvur::answer {

// Runs the non-throwing reader and turns a failure it holds into an exception.
Solution SolveEquation(std::string_view a, std::string_view b, std::string_view c, char separator) {
    return TrySolveEquation(a, b, c, separator).ValueOrThrow();
}

}  // namespace kvur::answer
