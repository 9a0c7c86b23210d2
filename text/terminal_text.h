// SPDX-License-Identifier: MIT
#pragma once
// Text for a terminal's standard error: what a coefficient, an argument or
// an environment variable carries must not reach the terminal as a control
// sequence. kvur-cli and the window write their messages through it. Control
// characters (C0, DEL and the C1 range U+0080…U+009F) and bytes that are
// not valid UTF-8 become \xHH, one a byte; the rest stays as it is.
//   "'\x1b[2J' is not…" → "'\x1b[2J' is not…" with the ESC written as the four characters \x1b
//   "'é'" → "'é'"        "'\xff'" → "'\xff'" (as text)        "a\nb" → "a\x0ab"
#include <string>
#include <string_view>

namespace kvur {

std::string TerminalText(std::string_view text);

// The same for a text of several lines, whose line breaks stay:
//   "Exception E in module k\x1b[2J.\nmsg" → "Exception E in module k\x1b[2J." (ESC escaped), a line break, "msg"
std::string TerminalLines(std::string_view text);

}  // namespace kvur
