// SPDX-License-Identifier: MIT
#pragma once
// Which characters kvur-cli takes as the decimal separator: one ASCII
// character that cannot be read as part of a number, so that every text it
// writes reads one way only.
//   ","  ";"  "_"  "'" → fits
//   ""  "ab"  "é"       → "must be one ASCII character"
//   "1"  "e"  "E"  "+"  "-"  " "  "\t"  "\x7f"
//                       → "cannot be a digit, 'e', 'E', '+', '-', a blank or a control character"
#include <string_view>

namespace kvur::cli {

// What is wrong with text as the separator; empty when it fits.
std::string_view SeparatorFault(std::string_view text);

}  // namespace kvur::cli
