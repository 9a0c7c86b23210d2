// SPDX-License-Identifier: MIT
#pragma once
// kvur-cli A B C: the report and the verdict, a line each, on out and exit
// status 0; or the failure's message with its full stop in err, after the
// program's name as every message on standard error, and 1. With roots,
// the roots' line follows, and the exact note's where there is one.
//   1 5 6   → out "D=5*5-4*1*6=1\nУравнение имеет два корня\n", 0
//   1 0.2 0.01, roots → out "D=0.2*0.2-4*1*0.01=3.60836035530332E-18\nУравнение имеет два корня\n"
//             "x₁ = -0.100000000949784; x₂ = -0.0999999990502158\n"
//             "Точно D = 0: уравнение имеет один корень x = -0.1\n", 0
//   abc 1 1 → err "kvur-cli: 'abc' is not a valid floating point value.\n", 1
// The message is written for a terminal (error_line.h).
#include <array>
#include <string>
#include <string_view>

#include "cli/output.h"

namespace kvur::cli {

// separator: the coefficients' decimal separator. err is kept apart from
// out's failures: a failed write to out throws OutputError, one to standard
// error must not look like it.
int EvaluateOnce(const std::array<std::string_view, 3>& coefficients, char separator, bool roots, Output& out,
                 std::string& err);

}  // namespace kvur::cli
