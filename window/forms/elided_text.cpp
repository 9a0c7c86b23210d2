// SPDX-License-Identifier: MIT
#include "window/forms/elided_text.h"

#include "text/elide.h"

namespace kvur::forms {

// Tests the length in UTF-16 units first, so only text over that limit is converted for
// ElideMiddle and back.
QString ElidedInMiddle(const QString& text, std::size_t maxCharacters) {
    if (static_cast<std::size_t>(text.size()) <= maxCharacters) return text;
    return QString::fromStdString(ElideMiddle(text.toStdString(), maxCharacters));
}

}  // namespace kvur::forms
