// SPDX-License-Identifier: MIT
#pragma once
// The answer to one request of the JSON Lines protocol (kvur-cli --batch,
// the page): a JSON object on one line, answered by a compact JSON object
// on one line (UTF-8, keys in the order shown). Hex digits are lower case;
// doubles are the 16 hex digits of their IEEE bits.
//   {"a":"1","b":"5","c":"6"}
//     → {"a":"3ff0000000000000","b":"4014000000000000","c":"4018000000000000",
//        "d":"3ff0000000000000","report":"D=5*5-4*1*6=1","verdict":"Уравнение имеет два корня"}
//   {"parse":"1.5"}               → {"value":"3fff:c000000000000000"}
//                                   (sign and biased exponent, ':', significand)
//   {"format":"3ff8000000000000"} → {"text":"1.5"}   (any bits: 7ff0… → "INF")
//   {"parse":"x"}  → {"error":"EConvertError","message":"'x' is not a valid floating point value"}
// Every request may carry "separator":"," (by the rule of
// text/decimal_separator.h), in force for that request alone; without
// it the caller's separator holds.
// A line that is no such request (see request.h: not a flat JSON object of
// strings, a key twice; then a missing or unknown key, hex that is not 16
// digits, a separator that does not fit) answers
//   {"error":"BadRequest","message":"column 9: the value of \"parse\" must be a string"}
// In the answer only '"', '\' and control characters are escaped.
// Never throws for any line, however malformed. Everything an answer
// depends on is in its arguments: threads with sinks of their own answer at
// once.
#include <cstddef>
#include <string>
#include <string_view>

#include "answer/request.h"
#include "answer/text_sink.h"

namespace kvur::answer {

// separator: the decimal separator of a request without its own.
std::string AnswerRequest(std::string_view line, char separator);

// The same answer appended to out, without a line end. Throws only what
// out's AppendPastEnd throws (a descriptor's failed write).
void AppendAnswer(std::string_view line, char separator, TextSink& out);

// The same answer to a request already read from its line.
void AppendAnswer(const Request& request, char separator, TextSink& out);

// Whether the request asks for an evaluation: it has "a", "b" or "c".
bool AsksForEvaluation(const Request& request);
// An evaluation request's checks as its answer makes them (the keys that
// go together, its own separator): nothing, with the separator its texts
// are read with in separator (its own, else the caller's as given); or why
// it is refused.
//   {"a":"1","b":"5","c":"6","separator":","} → nothing, ','
//   {"a":"1","b":"5"} → "\"a\", \"b\" and \"c\" come together: \"c\" is missing"
Refusal CheckEvaluation(const Request& request, char& separator);

// The longest request line that a reader of requests takes unless told
// otherwise, without its line end: 64 MiB (kvur-cli --max-request, the page).
inline constexpr std::size_t kDefaultMaxRequest = std::size_t{1} << 26;

// The BadRequest answer to a line longer than limit bytes.
void AppendTooLongAnswer(std::size_t limit, TextSink& out);

}  // namespace kvur::answer
