// SPDX-License-Identifier: MIT
#include "window/forms/form_errors.h"

namespace kvur::forms {

// Throws directly instead of through Raise, whose recorded address would lie in here, not in the
// caller.
[[gnu::noinline]] void FailReading(const QString& what, const QString& why) {
    throw EReadError(QStringLiteral("Error reading %1: %2").arg(what, why).toStdString(), __builtin_return_address(0));
}

}  // namespace kvur::forms
