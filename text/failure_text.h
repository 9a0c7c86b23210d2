// SPDX-License-Identifier: MIT
#pragma once
// How a failure's message is finished before the user reads it: in the
// window's error box, on the page's and on kvur-cli's standard error.
#include <cstddef>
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

// The most characters an error box draws of its text, so that it stays
// within the screen and comes up at once even for a message of megabytes.
inline constexpr std::size_t kMaxErrorBoxCharacters = 1000;

// What the error box draws for a failure's message: WithFullStop, shortened
// in the middle (ElideMiddle) to kMaxErrorBoxCharacters.
//   "Floating point overflow" → "Floating point overflow."
//   "'1000…0002' is not a valid floating point value" (a mebibyte)
//     → "'1000…" 1000 characters in all "…0002' is not a valid floating point value."
std::string ErrorBoxText(std::string_view message);

}  // namespace kvur
