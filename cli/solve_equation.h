#pragma once
// Both of the window's commands at once: the coefficients read from their
// texts, D, the report and the verdict.
//   ("1", "5", "6") → a 1, b 5, c 6, D 1, "D=5*5-4*1*6=1", "Уравнение имеет два корня"
//   ("x", "1", "1") → EConvertError;  ("1", "1e200", "1") → EOverflow
#include <string>
#include <string_view>

#include "evaluation/discriminant.h"

namespace kvur::cli {

struct Solution {
    Coefficients coefficients;
    double discriminant = 0;
    std::string report;
    std::string verdict;
};

// Uses the current DecimalSeparator(); throws the failures of the evaluation.
Solution SolveEquation(std::string_view a, std::string_view b, std::string_view c);

}  // namespace kvur::cli
