// SPDX-License-Identifier: MIT
#pragma once
// The roots' texts every face shows (UTF-8, Russian, the 15-digit number
// format with the solution's separator), made in this one place:
//   1 5 6      → rootsText "x₁ = -3; x₂ = -2", working "x = (-b ± √D)/(2a) = (-5 ± √1)/(2*1)"
//   1 0.2 0.01 → rootsText "x₁ = -0.100000000949784; x₂ = -0.0999999990502158",
//                exactNote "Точно D = 0: уравнение имеет один корень x = -0.1"
//   1 2 1.00000000000000000001 → rootsText "x = -1",
//                exactNote "Точно D = -4E-20: уравнение не имеет действительных корней"
//   1 2 5      → rootsText "x = -1 ± 2i"
//   0 2 6      → rootsText "a = 0: x = -3"
//   0 2 6      → working "x = -c/b = -6/2"
//   0 0 1      → rootsText "a = b = 0, c ≠ 0: решений нет"
//   0 0 0      → rootsText "a = b = c = 0: x — любое число"
//   1e-400 1 1 → rootsText "a = 0: x = -1",
//                exactNote "Точно a ≠ 0: a по модулю меньше наименьшего числа double и прочитано как 0"
//   1e-300 1e10 1 → rootsText "корни больше 1.79769313486232E308 по модулю: их значения вне диапазона чисел"
#include <string>
#include <vector>

#include "answer/solve_equation.h"
#include "evaluation/exact_discriminant.h"
#include "evaluation/roots.h"

namespace kvur::answer {

struct RootsReport {
    Roots roots;
    Vertex vertex;
    ExactDiscriminant exact;
    std::vector<std::string> x;  // each of roots.x in FormatNumber text (roots.count of them)
    std::string rootsText;       // the roots as a person reads them (examples above)
    std::string exactNote;       // "" unless the exact kind of roots differs from the binary one, or a's text is
                                 // not 0 where its double is
    std::string working;         // the formula with the numbers; "" where a = b = 0
};

RootsReport ExplainRoots(const Solution& solution);

}  // namespace kvur::answer
