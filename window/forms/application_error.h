// SPDX-License-Identifier: MIT
#pragma once
// The last-resort report of a failure that ends start-up: a message box
// with the error icon, captioned "Application Error", that names the
// failure's class, the module and the code address that raised it, and its
// message with a final full stop added when it has none:
//   "Exception EResNotFound in module kvur at 0x55d0c8a1b2c3.\n"
//   "Resource TForm1 not found."
// The same text goes to standard error, for a program started from a shell.
#include <QString>

#include <exception>
#include <string_view>

namespace kvur::forms {

QString ApplicationErrorText(std::string_view className, std::string_view module, const void* address,
                             std::string_view message);

// Shows the box for `failure` and returns when the user has closed it. A
// failure that records no address of its own is reported at `fallback`.
void ShowApplicationError(const std::exception& failure, const void* fallback);

}  // namespace kvur::forms
