// SPDX-License-Identifier: MIT
// The box's caret and selection: where they are set, and where the caret
// goes by a character or a word.
#include "window/forms/edit.h"

#include "window/forms/edit_internal.h"

#include <QAccessible>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <utility>

namespace kvur::forms {
using edit_internal::firstChunk;
using edit_internal::Length;

void TEdit::moveCursor(int position, bool mark) {
    position = std::clamp(position, 0, Length(text_));
    setAnchorAndCursor(mark ? anchor_ : position, position);
}

void TEdit::setAnchorAndCursor(int anchor, int cursor) {
    const bool moved = cursor != cursor_;
    const bool selectionChanged = std::minmax(anchor, cursor) != std::minmax(anchor_, cursor_);
    anchor_ = anchor;
    cursor_ = cursor;
    separate();
    if (QAccessible::isActive()) {
        if (moved) {
            QAccessibleTextCursorEvent event(this, cursor_);
            QAccessible::updateAccessibility(&event);
        }
        if (selectionChanged) {
            QAccessibleTextSelectionEvent event(this, selectionBegin(), selectionEnd());
            QAccessible::updateAccessibility(&event);
        }
    }
    changeShown();
}

namespace {

// The first boundary of `type` after (`forward`) or before `position` that
// `wanted` takes, or the text's end or start. It reads the text in slices
// from the position, twice as long each time one holds none, so that what
// it costs follows the distance it goes; each slice is read with a few
// characters beyond it, so that the rules see both sides of its last
// boundary.
int Boundary(const QString& text, QTextBoundaryFinder::BoundaryType type, int position, bool forward,
             bool (*wanted)(QTextBoundaryFinder::BoundaryReasons)) {
    constexpr qsizetype context = 4;
    const qsizetype length = text.size();
    for (qsizetype reach = firstChunk;; reach *= 2) {
        const qsizetype near = forward ? position : std::max<qsizetype>(0, position - reach);
        const qsizetype far = forward ? std::min(length, position + reach) : position;
        const qsizetype from = std::max<qsizetype>(0, near - context);
        const qsizetype to = std::min(length, far + context);
        QTextBoundaryFinder finder(type, text.constData() + from, to - from);
        finder.setPosition(position - from);
        for (qsizetype at = forward ? finder.toNextBoundary() : finder.toPreviousBoundary(); at >= 0;
             at = forward ? finder.toNextBoundary() : finder.toPreviousBoundary()) {
            const qsizetype found = from + at;
            if (forward ? found > far : found < near) break;
            if (found == 0 || found == length || wanted(finder.boundaryReasons())) return static_cast<int>(found);
        }
        if (forward ? far == length : near == 0) return forward ? static_cast<int>(length) : 0;
    }
}

bool Any(QTextBoundaryFinder::BoundaryReasons) { return true; }
bool WordStart(QTextBoundaryFinder::BoundaryReasons reasons) { return reasons & QTextBoundaryFinder::StartOfItem; }

}  // namespace

int TEdit::nextCursorPosition(int position, bool word) const {
    if (position >= Length(text_)) return Length(text_);
    return Boundary(text_, word ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Grapheme, position, true,
                    word ? WordStart : Any);
}

int TEdit::previousCursorPosition(int position, bool word) const {
    if (position <= 0) return 0;
    return Boundary(text_, word ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Grapheme, position, false,
                    word ? WordStart : Any);
}

std::pair<int, int> TEdit::wordAt(int position) const {
    const int length = Length(text_);
    const int begin = position >= length ? Boundary(text_, QTextBoundaryFinder::Word, length, false, Any)
                                         : Boundary(text_, QTextBoundaryFinder::Word, position + 1, false, Any);
    return {begin, Boundary(text_, QTextBoundaryFinder::Word, begin, true, Any)};
}

}  // namespace kvur::forms
