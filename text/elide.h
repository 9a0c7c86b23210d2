// SPDX-License-Identifier: MIT
#pragma once
// What is drawn of a text too long to be shown whole. Only the drawing is
// shortened: the text itself, a label's caption or a failure's message,
// stays as it is.
#include <cstddef>
#include <string>
#include <string_view>

namespace kvur {

// The text unchanged when it has at most `maxCharacters` characters (UTF-8,
// see text/utf8.h); otherwise its beginning and its end with "…"
// between them, `maxCharacters` characters in all, the end one shorter when they are
// uneven. `maxCharacters` is at least 3.
//   ("abcdefghij", 5) → "ab…ij"     ("abcdefghij", 6) → "abc…ij"
//   ("abc", 3) → "abc"              ("ёжикжук", 5) → "ёж…ук"
std::string ElideMiddle(std::string_view text, std::size_t maxCharacters);

}  // namespace kvur
