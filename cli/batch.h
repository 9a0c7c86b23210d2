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
// Every request may carry "separator":"," (one ASCII character), in force
// for that request alone; without it the current DecimalSeparator() holds.
// A line that is no such request (not JSON, not an object, a missing,
// unknown or non-string key, hex that is not 16 digits, a separator that is
// not one ASCII character) answers {"error":"BadRequest","message":…}.
// Strings in the request must be valid UTF-8, or the line is not JSON; text
// in a message that is not valid UTF-8 comes out with U+FFFD in its place.
// Never throws for any line, however malformed.
#include <string>
#include <string_view>

namespace kvur::cli {

std::string AnswerRequest(std::string_view line);

}  // namespace kvur::cli
