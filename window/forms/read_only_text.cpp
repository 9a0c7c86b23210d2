// SPDX-License-Identifier: MIT
#include "window/forms/read_only_text.h"

#include <algorithm>

namespace kvur::forms {

QString ReadOnlyText::text(int startOffset, int endOffset) const {
    const QString whole = wholeText();
    const int end = std::clamp(endOffset, 0, static_cast<int>(whole.size()));
    // Bounded by the clamped end, so reversed offsets give an empty text: in "abc", 2 to 9 gives
    // "c".
    const int start = std::clamp(startOffset, 0, end);
    return whole.mid(start, end - start);
}

// One run without attributes spans the whole text.
QString ReadOnlyText::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

}  // namespace kvur::forms
