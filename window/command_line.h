// SPDX-License-Identifier: MIT
#pragma once
// kvur's own two arguments, answered before anything of the window starts:
//   kvur --version → "kvur 1.0.0" on standard output, exit code 0
//   kvur --help    → the usage text on standard output, exit code 0
// Any other argument is Qt's (-platform offscreen, -display :1, …) and is
// left to it. A failed write is reported on standard error
// ("kvur: standard output: No space left on device") with exit code 1.
#include <optional>

namespace kvur {

// The exit code when one of the arguments is --version or --help (the
// first of them counts); nothing when the window is to open.
std::optional<int> AnswerOwnArguments(int argc, char** argv);

}  // namespace kvur
