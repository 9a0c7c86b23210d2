// SPDX-License-Identifier: MIT
#pragma once
// A Qt text shortened in its middle as text/elide.h shortens UTF-8,
// for the labels: what a label draws and the name screen readers hear.
//   ("abcdefghij", 5) → "ab…ij"     ("abc", 3) → "abc"
// A text of at most `maxCharacters` UTF-16 units has at most that many
// characters and is given back as it is, without the round trip through
// UTF-8 that a long one takes: a label's caption is nearly always short,
// and a short one must cost nothing more for the longest one's sake.
#include <QString>

#include <cstddef>

namespace kvur::forms {

QString ElidedInMiddle(const QString& text, std::size_t maxCharacters);

}  // namespace kvur::forms
