// SPDX-License-Identifier: MIT
// The box's edits and Undo's steps: each edit recorded, joined to the one
// before it or merged with all of them, forgotten, and stepped back and
// forward.
#include "window/forms/edit.h"

#include "evaluation/failures.h"
#include "window/forms/edit_internal.h"
#include "window/forms/failure_frame.h"

#include <QAccessible>

#include <algorithm>
#include <utility>

namespace kvur::forms {
using edit_internal::Length;

void TEdit::replaceSelection(const QString& text, Kind kind) {
    if (hasLargeSelection()) releaseSelectionClipboard();
    if (!hasSelectedText() && text.isEmpty()) return;
    replace(hasSelectedText() ? selectionBegin() : cursor_, selectionLength(), text, kind);
}

void TEdit::replace(int position, int length, const QString& text, Kind kind) {
    if (text_.size() - length + text.size() > MaxTextCharacters) {
        ReportFailure(Exception(QStringLiteral("A box holds at most %1 characters").arg(MaxTextCharacters).toStdString()));
        return;
    }
    const QString removed = text_.mid(position, length);
    if (QAccessible::isActive()) {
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
    const bool large = length > LargeEditCharacters || text.size() > LargeEditCharacters;
    const bool kept = !large || text_.size() <= KeptForUndoCharacters;
    Step step{position, Length(text), removed, cursor_, anchor_, kind};
    text_.replace(position, length, text);
    // A box cleared of megabytes gives their memory back.
    if (text_.capacity() > 4 * text_.size() + 4096) text_.squeeze();
    cursor_ = anchor_ = position + Length(text);
    redo_.clear();
    if (large) {
        undo_.clear();
        records_ = 0;
        if (kept) undo_.push_back(std::move(step));
        separate();
    } else {
        record(std::move(step));
    }
    changeShown();
}

// Joins the step to the one before it where they type or erase on.
void TEdit::record(Step step) {
    records_ += step.length + Length(step.text) + 2;
    const Kind kind = step.kind;
    Step* last = undo_.empty() || separated_ || undo_.back().kind != step.kind ? nullptr : &undo_.back();
    if (last && step.kind == Kind::Typing && step.text.isEmpty() && step.position == last->position + last->length) {
        last->length += step.length;
    } else if (last && step.kind == Kind::Erasing && last->length == 0 && step.length == 0 &&
               step.position + Length(step.text) == last->position) {
        last->position = step.position;
        last->text.prepend(step.text);
    } else if (last && step.kind == Kind::Erasing && last->length == 0 && step.length == 0 &&
               step.position == last->position) {
        last->text.append(step.text);
    } else {
        undo_.push_back(std::move(step));
    }
    separated_ = kind == Kind::Other;
    // Once the event that made the edit is over.
    if (records_ > MaxOwnUndoRecords) QMetaObject::invokeMethod(this, &TEdit::mergeSteps, Qt::QueuedConnection);
}

void TEdit::erase(bool forward, bool word) {
    if (hasSelectedText()) {
        replaceSelection({}, Kind::Erasing);
        return;
    }
    int to = forward ? nextCursorPosition(cursor_, word) : previousCursorPosition(cursor_, word);
    // Backspace takes one character, not what is drawn as one.
    if (!forward && !word && cursor_ > 0) to = cursor_ - (text_.at(cursor_ - 1).isLowSurrogate() && cursor_ > 1 ? 2 : 1);
    if (to == cursor_) return;
    replace(std::min(to, cursor_), std::abs(to - cursor_), {}, Kind::Erasing);
}

void TEdit::stepBack() { applyStep(undo_, redo_); }

void TEdit::stepForward() { applyStep(redo_, undo_); }

// The last step of `from` undone, and its reverse put on `to`. From a text
// of more than KeptForUndoCharacters the reverse is the only step that `to`
// keeps: it holds the characters that the step takes away, at hand here,
// and the steps beyond it are let go with their memory.
void TEdit::applyStep(std::vector<Step>& from, std::vector<Step>& to) {
    if (from.empty()) return;
    Step step = std::move(from.back());
    from.pop_back();
    const bool keepAll = text_.size() <= KeptForUndoCharacters;
    Step reverse{step.position, Length(step.text), text_.mid(step.position, step.length), cursor_, anchor_, step.kind};
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, step.position, reverse.text, step.text);
        QAccessible::updateAccessibility(&event);
    }
    text_.replace(step.position, step.length, step.text);
    if (text_.capacity() > 4 * text_.size() + 4096) text_.squeeze();
    anchor_ = std::clamp(step.anchor, 0, Length(text_));
    cursor_ = std::clamp(step.cursor, 0, Length(text_));
    if (!keepAll) to.clear();
    to.push_back(std::move(reverse));
    separate();
    changeShown();
}

// The steps kept so far as one, from the text where they began.
void TEdit::mergeSteps() {
    if (records_ <= MaxOwnUndoRecords) return;
    records_ = 0;
    separate();
    if (undo_.empty()) return;
    QString begun = text_;
    for (auto step = undo_.rbegin(); step != undo_.rend(); ++step) begun.replace(step->position, step->length, step->text);
    const Step& first = undo_.front();
    if (begun.size() > KeptForUndoCharacters) {
        undo_.clear();
        return;
    }
    const qsizetype shorter = std::min(begun.size(), text_.size());
    qsizetype prefix = 0;
    while (prefix < shorter && begun[prefix] == text_[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && begun[begun.size() - 1 - suffix] == text_[text_.size() - 1 - suffix]) ++suffix;
    Step merged{static_cast<int>(prefix), static_cast<int>(text_.size() - prefix - suffix),
                begun.mid(prefix, begun.size() - prefix - suffix), first.cursor, first.anchor, Kind::Other};
    undo_.assign(1, std::move(merged));
}

// A text set from outside: no step leads back from it.
void TEdit::forgetSteps() {
    undo_.clear();
    redo_.clear();
    records_ = 0;
    separate();
}

}  // namespace kvur::forms
