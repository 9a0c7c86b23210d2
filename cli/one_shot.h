// SPDX-License-Identifier: MIT
#pragma once
// kvur-cli A B C: the report and the verdict, a line each, on out and exit
// status 0; or the failure's message with its full stop in err, after the
// program's name as every message on standard error, and 1.
//   1 5 6   → out "D=5*5-4*1*6=1\nУравнение имеет два корня\n", 0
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
int EvaluateOnce(const std::array<std::string_view, 3>& coefficients, char separator, Output& out,
                 std::string& err);

}  // namespace kvur::cli
