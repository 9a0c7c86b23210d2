// SPDX-License-Identifier: MIT
// The line model: its edits and Undo's steps (each edit recorded, joined to
// the one before it or merged with all of them, forgotten, and stepped back
// and forward), and where the caret goes by a character or a word.
#include "window/forms/edit_model.h"

#include "window/forms/edit_internal.h"

#include <QTextBoundaryFinder>

#include <cstdlib>

namespace kvur::forms {
using edit_internal::firstChunk;
using edit_internal::Length;

void LineModel::setText(const QString& text) {
    text_ = text;
    cursor_ = anchor_ = Length(text_);
    forgetSteps();
}

void LineModel::setAnchorAndCursor(int anchor, int cursor) {
    anchor_ = std::clamp(anchor, 0, Length(text_));
    cursor_ = std::clamp(cursor, 0, Length(text_));
    separate();
}

void LineModel::moveCursor(int position, bool mark) {
    position = std::clamp(position, 0, Length(text_));
    setAnchorAndCursor(mark ? anchor_ : position, position);
}

void LineModel::setSelection(int start, int length) {
    start = std::clamp(start, 0, Length(text_));
    setAnchorAndCursor(start, static_cast<int>(std::clamp<qint64>(qint64{start} + length, 0, Length(text_))));
}

// The text changed in one place, the listener told first; a text cleared of
// megabytes gives their memory back.
void LineModel::change(int position, int length, const QString& text) {
    if (listener_) listener_(position, length, text);
    text_.replace(position, length, text);
    if (text_.capacity() > 4 * text_.size() + 4096) text_.squeeze();
}

LineModel::Edit LineModel::replaceSelection(const QString& text, Kind kind) {
    return replace(hasSelectedText() ? selectionBegin() : cursor_, selectionLength(), text, kind);
}

LineModel::Edit LineModel::replace(int position, int length, const QString& text, Kind kind) {
    position = std::clamp(position, 0, Length(text_));
    length = std::clamp(length, 0, Length(text_) - position);
    if (length == 0 && text.isEmpty()) return Edit::Nothing;
    if (text_.size() - length + text.size() > MaxTextCharacters) return Edit::Refused;
    const bool large = length > LargeEditCharacters || text.size() > LargeEditCharacters;
    const bool kept = !large || text_.size() <= KeptForUndoCharacters;
    Step step{position, Length(text), text_.mid(position, length), cursor_, anchor_, kind};
    change(position, length, text);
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
    return Edit::Made;
}

// Joins the step to the one before it where they type or erase on.
void LineModel::record(Step step) {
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
}

LineModel::Edit LineModel::erase(bool forward, bool word) {
    if (hasSelectedText()) return replaceSelection({}, Kind::Erasing);
    int to = forward ? nextCursorPosition(cursor_, word) : previousCursorPosition(cursor_, word);
    if (!forward && !word && cursor_ > 0) to = cursor_ - (text_.at(cursor_ - 1).isLowSurrogate() && cursor_ > 1 ? 2 : 1);
    if (to == cursor_) return Edit::Nothing;
    return replace(std::min(to, cursor_), std::abs(to - cursor_), {}, Kind::Erasing);
}

bool LineModel::stepBack() { return applyStep(undo_, redo_); }

bool LineModel::stepForward() { return applyStep(redo_, undo_); }

// The last step of `from` undone, and its reverse put on `to`. From a text
// of more than KeptForUndoCharacters the reverse is the only step that `to`
// keeps: it holds the characters that the step takes away, at hand here,
// and the steps beyond it are let go with their memory.
bool LineModel::applyStep(std::vector<Step>& from, std::vector<Step>& to) {
    if (from.empty()) return false;
    Step step = std::move(from.back());
    from.pop_back();
    const bool keepAll = text_.size() <= KeptForUndoCharacters;
    Step reverse{step.position, Length(step.text), text_.mid(step.position, step.length), cursor_, anchor_, step.kind};
    change(step.position, step.length, step.text);
    anchor_ = std::clamp(step.anchor, 0, Length(text_));
    cursor_ = std::clamp(step.cursor, 0, Length(text_));
    if (!keepAll) to.clear();
    to.push_back(std::move(reverse));
    separate();
    return true;
}

// The steps kept so far as one, from the text where they began.
void LineModel::mergeSteps() {
    if (!mergeDue()) return;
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

void LineModel::forgetSteps() {
    undo_.clear();
    redo_.clear();
    records_ = 0;
    separate();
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

int LineModel::nextCursorPosition(int position, bool word) const {
    if (position >= Length(text_)) return Length(text_);
    return Boundary(text_, word ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Grapheme, std::max(position, 0),
                    true, word ? WordStart : Any);
}

int LineModel::previousCursorPosition(int position, bool word) const {
    if (position <= 0) return 0;
    return Boundary(text_, word ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Grapheme,
                    std::min(position, Length(text_)), false, word ? WordStart : Any);
}

std::pair<int, int> LineModel::wordAt(int position) const {
    const int length = Length(text_);
    position = std::clamp(position, 0, length);
    const int begin = position >= length ? Boundary(text_, QTextBoundaryFinder::Word, length, false, Any)
                                         : Boundary(text_, QTextBoundaryFinder::Word, position + 1, false, Any);
    return {begin, Boundary(text_, QTextBoundaryFinder::Word, begin, true, Any)};
}

}  // namespace kvur::forms
