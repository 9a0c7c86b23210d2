// SPDX-License-Identifier: MIT
#pragma once
// The one program-wide setting: the character between integer and fraction
// digits, which ParseNumber accepts and FormatNumber writes. It is the only
// global state of the evaluation, and like the rest of it belongs to the one
// thread that runs the commands.

namespace kvur {

// Reads the numeric decimal point of the user's locale (LC_ALL, LC_NUMERIC,
// LANG, as the C library resolves them) without touching the process's
// global locale. A point that is not exactly one byte, or none, gives '.';
// so does a lone byte of 0x80 or above, which no UTF-8 text holds by itself.
//   de_DE.UTF-8 → ','   C → '.'   ps_AF.UTF-8 (U+066B, two bytes) → '.'
void LoadDecimalSeparator();

// The separator for a locale's decimal point as text (UTF-8): the point
// when it is one byte below 0x80, '.' for anything else.
//   "," → ','   "." → '.'   "\u066B" → '.'   "" → '.'   nullptr → '.'
char SeparatorFromRadix(const char* radix);

char DecimalSeparator();
void SetDecimalSeparator(char separator);

}  // namespace kvur
