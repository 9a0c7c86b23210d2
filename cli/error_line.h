// SPDX-License-Identifier: MIT
#pragma once
// How kvur-cli writes every message on standard error: its name, the text
// as TerminalText shows it, and a line end.
//   "'x' is not a valid floating point value." → "kvur-cli: 'x' is not a valid floating point value.\n"
#include <string>
#include <string_view>

#include "text/terminal_text.h"

namespace kvur::cli {

inline std::string ErrorLine(std::string_view text) { return "kvur-cli: " + TerminalText(text) + '\n'; }

}  // namespace kvur::cli
