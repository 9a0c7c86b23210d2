// SPDX-License-Identifier: MIT
#pragma once
// Reads a number text with a fixed syntax:
//   blanks* [+|-] digits* [sep digits*] [(E|e) [+|-] digits*] blanks* <end>
// where blanks are spaces only, digits and separator together take at least
// one character, and the exponent stops taking digits once it reaches 500.
//   " 2" → 2     "-." → -0     "1e" → 1     "1E+05" → 100000
//   "1e0500" → 10^500 (beyond double, within extended)
//   "" "+" "e5" "1 2" "1e5000" "1.2e4932" → EConvertError
// The value is built digit by digit (M = M × 10 + d, each step rounded to
// extended), then scaled by 10^(E − fraction digits) with ScaleByPowerOfTen.
// A value beyond the extended range fails; one below it becomes subnormal or
// zero. Costs linear time in the length of the text.
#include <cstdint>
#include <optional>
#include <string_view>

#include "evaluation/extended.h"
#include "evaluation/failures.h"

namespace kvur {

// A text's pieces as the syntax reads them, nothing computed: the sign,
// the digits before and after the separator, and E (up to the limit of
// 500 it stops at). None for a text the syntax refuses; a text whose value
// lies beyond the range has pieces all the same.
//   "-12,50e3" (',') → {true, "12", "50", 3}     " .5 " → {false, "", "5", 0}
//   "1e0500" → {false, "1", "", 500}             "x", "1 2", "1e5000" → none
struct NumberPieces {
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;
    int exponent = 0;
};
std::optional<NumberPieces> ScanNumber(std::string_view text, char separator);

// The usual texts' reading as ±M × 10^scale, M a whole number below 10^16
// (leading and trailing zeros as written): up to 16 bytes, no blanks,
// [+|-], digits around the separator, at most three digits of exponent.
// None for any other text, which ScanNumber's pieces read; the same number
// as those where it gives one.
//   "-12.50e3" → {true, 1250, 1}     "0.0100" → {false, 100, -4}     " 1" → none
struct ShortNumber {
    bool negative = false;
    uint64_t whole = 0;
    int scale = 0;
};
std::optional<ShortNumber> ScanShortNumber(std::string_view text, char separator);

// The failure is given as a value: Failure::InvalidNumber(text).
Outcome<Extended> TryParseNumber(std::string_view text, char separator);
// The same, and the short reading into `reading` where it took the text
// (what ScanShortNumber gives), else none: one pass for a caller that
// wants both.
Outcome<Extended> TryParseNumber(std::string_view text, char separator, std::optional<ShortNumber>& reading);
// The same, with the failure thrown (EConvertError).
Extended ParseNumber(std::string_view text, char separator);

}  // namespace kvur
