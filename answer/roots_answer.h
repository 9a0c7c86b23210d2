// SPDX-License-Identifier: MIT
#pragma once
// The batch answer's members for "roots": true, appended after the
// solution's own:
//   1 5 6      → ,"roots":{"kind":"two","x":["-3","-2"],"bits":["c008000000000000","c000000000000000"]},
//                "exact":{"sign":"+","d":"1"}
//   1 0.2 0.01 → ,"roots":{"kind":"two",…},"exact":{"sign":"0","d":"0"}
//   0 0 1      → ,"roots":{"kind":"none","x":[],"bits":[]},"exact":{"sign":"0","d":"0"}
//   1e-300 1e10 1 → ,"roots":{"kind":"two","x":[],"bits":[],"overflow":true},"exact":{…}
// "exact" is null where the exact sign is undecided, and has no "d" where
// the exact D is long.
#include "answer/solve_equation.h"
#include "answer/text_sink.h"

namespace kvur::answer {

// readings: the texts' short readings, as TrySolveEquation gave them.
void AppendRootsMembers(const Solution& solution, const ShortReadings& readings, TextSink& out);

}  // namespace kvur::answer
