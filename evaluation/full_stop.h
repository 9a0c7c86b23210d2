// SPDX-License-Identifier: MIT
#pragma once
// How a failure's message is finished before the user reads it, in the
// window's error box and on kvur-cli's standard error alike.
#include <string>
#include <string_view>

namespace kvur {

// Appends "." when the message ends in a byte above '.' (0x2E), compared
// unsigned: '/', the digits, the letters and every byte of a multi-byte
// UTF-8 character. A message ending in '.' or in anything below it (a blank,
// '!', a quotation mark, ')', ',' or '-') stays as it is, and so does "".
//   "Floating point overflow" → "Floating point overflow."
//   "'abc' is not a valid floating point value" → "… value."
//   "Why?" → "Why?."      "корень" → "корень."
//   "Done." → "Done."      "Stop!" → "Stop!"      "'x'" → "'x'"      "" → ""
std::string WithFullStop(std::string_view message);

}  // namespace kvur
