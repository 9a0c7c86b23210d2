// SPDX-License-Identifier: MIT
// The box's edits and caret moves, made in its model: a refused edit shown
// in the error box, Undo's steps merged once the event that made them is
// over, the screen reader told of each change, and the view kept up.
#include "window/forms/edit.h"

#include "evaluation/failures.h"
#include "window/forms/failure_frame.h"

#include <QAccessible>

#include <functional>
#include <utility>

namespace kvur::forms {

// Passes edits and caret moves to the model, then brings the view up to date. Edits end in
// edited(), which acts on the model's verdict; caret moves end in moveCaret(), which compares the
// state before and after. announceChange() reads the removed characters from the model, so it has
// to run while the old text is still there.
void TEdit::announceChange(int position, int length, const QString& text) {
    if (!QAccessible::isActive()) return;
    const QString removed = model_.text().mid(position, length);
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(this, position, text);
        QAccessible::updateAccessibility(&event);
    } else if (text.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, position, removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, position, removed, text);
        QAccessible::updateAccessibility(&event);
    }
}

void TEdit::edited(LineModel::Edit edit) {
    if (edit == LineModel::Edit::Refused) {
        ReportFailure(Exception(QStringLiteral("A box holds at most %1 characters").arg(MaxTextCharacters).toStdString()));
    }
    // Any outcome but Made leaves the view as it is and queues no merge.
    if (edit != LineModel::Edit::Made) return;
    // Queued, so the steps stay separate until control is back in the event loop; with the box as
    // context, the call is dropped if the box is destroyed first.
    if (model_.mergeDue()) QMetaObject::invokeMethod(this, [this] { model_.mergeSteps(); }, Qt::QueuedConnection);
    changeShown();
}

void TEdit::replace(int position, int length, const QString& text, Kind kind) {
    edited(model_.replace(position, length, text, kind));
}

void TEdit::replaceSelection(const QString& text, Kind kind) {
    // Tested before the edit, which replaces the very selection being measured.
    if (hasLargeSelection()) releaseSelectionClipboard();
    edited(model_.replaceSelection(text, kind));
}

void TEdit::erase(bool forward, bool word) {
    if (hasSelectedText()) {
        replaceSelection({}, Kind::Erasing);
    } else {
        edited(model_.erase(forward, word));
    }
}

void TEdit::stepBack() {
    // Bypasses edited(): a step back queues no merge, and without a step nothing is redrawn.
    if (model_.stepBack()) changeShown();
}

void TEdit::stepForward() {
    if (model_.stepForward()) changeShown();
}

void TEdit::moveCursor(int position, bool mark) {
    moveCaret([&] { model_.moveCursor(position, mark); });
}

void TEdit::setAnchorAndCursor(int anchor, int cursor) {
    moveCaret([&] { model_.setAnchorAndCursor(anchor, cursor); });
}

void TEdit::moveCaret(const std::function<void()>& move) {
    const int cursorBefore = model_.cursor();
    // Kept as begin and end, not anchor and caret: turning a selection of 2 to 5 round moves the
    // caret from 5 to 2 and sends only the caret event.
    const std::pair<int, int> selectionBefore{selectionBegin(), selectionEnd()};
    move();
    if (QAccessible::isActive()) {
        if (model_.cursor() != cursorBefore) {
            QAccessibleTextCursorEvent event(this, model_.cursor());
            QAccessible::updateAccessibility(&event);
        }
        if (std::pair(selectionBegin(), selectionEnd()) != selectionBefore) {
            QAccessibleTextSelectionEvent event(this, selectionBegin(), selectionEnd());
            QAccessible::updateAccessibility(&event);
        }
    }
    changeShown();
}

}  // namespace kvur::forms
