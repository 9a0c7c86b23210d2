// SPDX-License-Identifier: MIT
#pragma once
// The character between integer and fraction digits, which ParseNumber
// accepts and FormatNumber writes. It is a value handed to every call: the
// window keeps the program's one, kvur-cli and the page read theirs where
// they start, and a batch request may carry its own.
//
// Every separator, from a locale, a command line or a request, obeys one
// rule: one ASCII character that cannot be read as part of a number, so
// that every text written with it reads one way only.
//   ","  ";"  "_"  "'"  "."  "\""  "\\" → fits
//   ""  "ab"  "é"       → "must be one ASCII character"
//   "1"  "e"  "E"  "+"  "-"  " "  "\t"  "\n"  "\x1b"  "\x7f"
//                       → "cannot be a digit, 'e', 'E', '+', '-', a blank or a control character"
#include <string_view>

namespace kvur {

// What is wrong with text as the separator; empty when it fits.
std::string_view SeparatorFault(std::string_view text);

// The separator for a locale's decimal point as text (UTF-8): the point
// when it fits the rule above, '.' for anything else.
//   "," → ','   "." → '.'   "\u066B" → '.'   "\n" → '.'   "e" → '.'   "" → '.'   nullptr → '.'
char SeparatorFromRadix(const char* radix);

// The numeric decimal point of the user's locale (LC_ALL, LC_NUMERIC, LANG,
// as the C library resolves them), read without touching the process's
// global locale, by SeparatorFromRadix; '.' when the locale cannot be loaded.
//   de_DE.UTF-8 → ','   C → '.'   ps_AF.UTF-8 (U+066B, two bytes) → '.'
char LoadDecimalSeparator();

}  // namespace kvur
