// SPDX-License-Identifier: MIT
#pragma once
// What must hold for any input whatever, checked by the libFuzzer target
// and, over the seed corpus, by a plain replay in the tests:
// - a text that ParseNumber accepts (with '.' or ',' as separator) gives a
//   finite value; the message of one it refuses quotes the whole text;
// - for the double in the input's first 8 bytes, FormatNumber, ParseNumber
//   and rounding to a double give back a double with the same text, unless
//   that text reads back beyond the double range ("1.79769313486232E308");
//   non-finite doubles give "INF", "-INF" or "NAN";
// - the batch's request reader takes the input exactly when nlohmann's
//   parser reads it as one object of strings, each key once (all known),
//   and finds the same strings;
// - the batch mode answers the input as a line, and as the text of each
//   kind of request, with one line of valid JSON, and never throws.
#include <string>
#include <string_view>

namespace kvur::fuzz {

// "" when every property holds, otherwise what failed. Other failures than
// the evaluation's own escape as exceptions.
std::string PropertyViolation(std::string_view input);

}  // namespace kvur::fuzz
