// SPDX-License-Identifier: MIT
#pragma once
// One request of kvur-cli --batch: a JSON object on one line, answered by a
// compact JSON object on one line (UTF-8, keys in the order shown). Hex
// digits are lower case; doubles are the 16 hex digits of their IEEE bits.
//   {"a":"1","b":"5","c":"6"}
//     → {"a":"3ff0000000000000","b":"4014000000000000","c":"4018000000000000",
//        "d":"3ff0000000000000","report":"D=5*5-4*1*6=1","verdict":"Уравнение имеет два корня"}
//   {"parse":"1.5"}               → {"value":"3fff:c000000000000000"}
//                                   (sign and biased exponent, ':', significand)
//   {"format":"3ff8000000000000"} → {"text":"1.5"}   (any bits: 7ff0… → "INF")
//   {"parse":"x"}  → {"error":"EConvertError","message":"'x' is not a valid floating point value"}
// Every request may carry "separator":"," (see separator.h), in force for
// that request alone; without it the current DecimalSeparator() holds.
// A line that is no such request (see request.h: not a flat JSON object of
// strings, a key twice; then a missing or unknown key, hex that is not 16
// digits, a separator that does not fit) answers
//   {"error":"BadRequest","message":"column 9: the value of \"parse\" must be a string"}
// In the answer only '"', '\' and control characters are escaped.
// Never throws for any line, however malformed.
#include <cstddef>
#include <string>
#include <string_view>

#include "cli/output.h"

namespace kvur::cli {

std::string AnswerRequest(std::string_view line);

// The same answer appended to out, without a line end. Throws only the
// OutputError of a descriptor's write.
void AppendAnswer(std::string_view line, Output& out);

// The BadRequest answer to a line longer than limit bytes.
void AppendTooLongAnswer(std::size_t limit, Output& out);

}  // namespace kvur::cli
