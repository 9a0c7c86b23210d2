// SPDX-License-Identifier: MIT
#include "window/forms/edit.h"

#include "window/forms/application.h"
#include "evaluation/failures.h"
#include "window/forms/failure_frame.h"
#include "window/forms/text_metrics.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kvur::forms {
namespace {

// Above and below the text: the sunken border's two pixels and two of
// margin, each a system thin border of one pixel.
constexpr int borderAndMargin = 8;
// Between the frame's inside and the text, as QLineEdit leaves it.
constexpr int horizontalMargin = 2;
constexpr int verticalMargin = 1;
// Characters laid out at first for a part of the view; doubled until they
// fill it.
constexpr int firstChunk = 64;
// Around the caret, what an input method is offered of the text.
constexpr int surroundingCharacters = 1024;

// The one place that asks for the program's decimal separator.
QChar DecimalSeparatorKey() { return QChar::fromLatin1(ProgramDecimalSeparator()); }

// The keypad's decimal key, whichever character the keyboard's layout gives it.
bool IsKeypadDecimal(const QKeyEvent& event) {
    return (event.modifiers() & Qt::KeypadModifier) && (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma);
}

// A key that types its text: printable, without Ctrl, Alt or Meta.
bool IsTyped(const QKeyEvent& event) {
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return !event.text().isEmpty() && event.text().front().isPrint() && (event.modifiers() & commands) == 0;
}

// Backspace or Delete, Shift or not.
bool IsPlainKey(const QKeyEvent& event, Qt::Key key) {
    return event.key() == key && (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
}

QClipboard* Clipboard() { return QGuiApplication::clipboard(); }

// QLineEdit's text for a menu item, with its keys where the desktop shows
// them: "&Undo" → "&Undo\tCtrl+Z".
QString MenuText(const char* text, std::optional<QKeySequence::StandardKey> keys) {
    QString shown = QLineEdit::tr(text);
    if (keys && QGuiApplication::styleHints()->showShortcutsInContextMenus()) {
        shown += u'\t' + QKeySequence(*keys).toString(QKeySequence::NativeText);
    }
    return shown;
}

// Characters that a line cannot show drawn as spaces, as QLineEdit draws them.
QString Displayed(QStringView text) {
    QString shown = text.toString();
    for (QChar& c : shown) {
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c == QChar::ObjectReplacementCharacter) {
            c = u' ';
        }
    }
    return shown;
}

int Length(const QString& text) { return static_cast<int>(text.size()); }

}  // namespace

struct TEdit::Chunk {
    int start = 0;
    int length = 0;
    int preeditAt = -1;  // where the preedit text stands in the layout, or -1
    int preeditLength = 0;
    int preeditCursor = 0;
    std::unique_ptr<QTextLayout> layout;
    QTextLine line;

    int End() const { return start + length; }
    qreal Width() const { return line.naturalTextWidth(); }
    // The layout's position of the text's `position`, past the preedit text.
    int Index(int position) const {
        const int index = position - start;
        return preeditAt >= 0 && index > preeditAt ? index + preeditLength : index;
    }
    // The text's position of the layout's `index`; inside the preedit
    // text, where it stands.
    int Position(int index) const {
        if (preeditAt >= 0 && index > preeditAt) index = std::max(preeditAt, index - preeditLength);
        return start + index;
    }
    qreal X(int position) const { return line.cursorToX(Index(position)); }
    // Where the caret at `position` is drawn: in the preedit text, at its cursor.
    int CaretIndex(int position) const {
        return preeditAt >= 0 && position - start == preeditAt ? preeditAt + preeditCursor : Index(position);
    }
    qreal CaretX(int position) const { return line.cursorToX(CaretIndex(position)); }
};

TEdit::TEdit(QWidget* parent) : QWidget(parent) {
    InstallEditAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
}

void TEdit::fitHeightToFont() { resize(width(), WindowsLineMetrics(font()).Height() + borderAndMargin); }

void TEdit::setText(const QString& text) {
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, text_, text);
        QAccessible::updateAccessibility(&event);
    }
    text_ = text;
    preedit_.clear();
    cursor_ = anchor_ = Length(text_);
    forgetSteps();
    changeShown();
}

void TEdit::setCursorPosition(int position) { moveCursor(position, false); }

QString TEdit::selectedText() const { return text_.mid(selectionBegin(), selectionLength()); }

void TEdit::setSelection(int start, int length) {
    start = std::clamp(start, 0, Length(text_));
    setAnchorAndCursor(start, std::clamp(start + length, 0, Length(text_)));
}

void TEdit::selectAll() { setAnchorAndCursor(0, Length(text_)); }

void TEdit::deselect() { setAnchorAndCursor(cursor_, cursor_); }

void TEdit::end(bool mark) { moveCursor(Length(text_), mark); }

// The box's keys are its own: no shortcut of the window takes them.
bool TEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && handlesKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// Enter and Escape mean nothing in the box, and go no further.
bool TEdit::handlesKey(const QKeyEvent& event) const {
    using K = QKeySequence;
    static const K::StandardKey commands[] = {
        K::Undo, K::Redo, K::Copy, K::Cut, K::Paste, K::SelectAll, K::DeleteStartOfWord, K::DeleteEndOfWord,
        K::DeleteCompleteLine, K::MoveToNextChar, K::MoveToPreviousChar, K::SelectNextChar, K::SelectPreviousChar,
        K::MoveToNextWord, K::MoveToPreviousWord, K::SelectNextWord, K::SelectPreviousWord, K::MoveToStartOfLine,
        K::MoveToEndOfLine, K::MoveToStartOfBlock, K::MoveToEndOfBlock, K::MoveToStartOfDocument,
        K::MoveToEndOfDocument, K::SelectStartOfLine, K::SelectEndOfLine, K::SelectStartOfBlock, K::SelectEndOfBlock,
        K::SelectStartOfDocument, K::SelectEndOfDocument};
    const int key = event.key();
    return std::any_of(std::begin(commands), std::end(commands), [&](K::StandardKey k) { return event.matches(k); }) ||
           IsPlainKey(event, Qt::Key_Backspace) || IsPlainKey(event, Qt::Key_Delete) || key == Qt::Key_Return ||
           key == Qt::Key_Enter || key == Qt::Key_Escape || IsKeypadDecimal(event) || IsTyped(event);
}

void TEdit::runKey(const QKeyEvent& event) {
    using K = QKeySequence;
    const auto is = [&](K::StandardKey k) { return event.matches(k); };
    const int length = Length(text_);
    // The caret's moves, each with the key that selects as it moves; where
    // to is found only for the key pressed.
    const struct {
        K::StandardKey move, select;
        std::function<int()> to;
    } moves[] = {
        {K::MoveToNextChar, K::SelectNextChar, [&] { return nextCursorPosition(cursor_, false); }},
        {K::MoveToPreviousChar, K::SelectPreviousChar, [&] { return previousCursorPosition(cursor_, false); }},
        {K::MoveToNextWord, K::SelectNextWord, [&] { return nextCursorPosition(cursor_, true); }},
        {K::MoveToPreviousWord, K::SelectPreviousWord, [&] { return previousCursorPosition(cursor_, true); }},
        {K::MoveToStartOfLine, K::SelectStartOfLine, [] { return 0; }},
        {K::MoveToStartOfBlock, K::SelectStartOfBlock, [] { return 0; }},
        {K::MoveToStartOfDocument, K::SelectStartOfDocument, [] { return 0; }},
        {K::MoveToEndOfLine, K::SelectEndOfLine, [&] { return length; }},
        {K::MoveToEndOfBlock, K::SelectEndOfBlock, [&] { return length; }},
        {K::MoveToEndOfDocument, K::SelectEndOfDocument, [&] { return length; }},
    };
    if (is(K::Undo)) {
        stepBack();
    } else if (is(K::Redo)) {
        stepForward();
    } else if (is(K::Copy)) {
        copySelection();
    } else if (is(K::Cut)) {
        cutSelection();
    } else if (is(K::Paste)) {
        pasteText(Clipboard()->text());
    } else if (is(K::SelectAll)) {
        selectAll();
    } else if (is(K::DeleteStartOfWord) || is(K::DeleteEndOfWord)) {
        erase(is(K::DeleteEndOfWord), true);
    } else if (is(K::DeleteCompleteLine)) {
        selectAll();
        replaceSelection({}, Kind::Other);
    } else if (is(K::MoveToNextChar) && hasSelectedText()) {
        moveCursor(selectionEnd(), false);
    } else if (is(K::MoveToPreviousChar) && hasSelectedText()) {
        moveCursor(selectionBegin(), false);
    } else if (const auto move = std::find_if(std::begin(moves), std::end(moves),
                                              [&](const auto& m) { return is(m.move) || is(m.select); });
               move != std::end(moves)) {
        moveCursor(move->to(), is(move->select));
    } else if (IsPlainKey(event, Qt::Key_Backspace) || IsPlainKey(event, Qt::Key_Delete)) {
        erase(event.key() == Qt::Key_Delete, false);
    } else if (IsKeypadDecimal(event)) {
        replaceSelection(DecimalSeparatorKey(), Kind::Typing);
    } else if (IsTyped(event)) {
        replaceSelection(event.text(), Kind::Typing);
    }
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (!handlesKey(*event)) {
        event->ignore();
        return;
    }
    runKey(*event);
    // What the keys select is the X11 primary selection, as in QLineEdit.
    offerSelection();
    event->accept();
}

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

// The last step of `from` undone, and its reverse, where the text it
// leaves is small enough to keep, put on `to`.
void TEdit::applyStep(std::vector<Step>& from, std::vector<Step>& to) {
    if (from.empty()) return;
    Step step = std::move(from.back());
    from.pop_back();
    const bool keep = text_.size() <= KeptForUndoCharacters;
    Step reverse{step.position, Length(step.text), text_.mid(step.position, step.length), cursor_, anchor_, step.kind};
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, step.position, reverse.text, step.text);
        QAccessible::updateAccessibility(&event);
    }
    text_.replace(step.position, step.length, step.text);
    if (text_.capacity() > 4 * text_.size() + 4096) text_.squeeze();
    anchor_ = std::clamp(step.anchor, 0, Length(text_));
    cursor_ = std::clamp(step.cursor, 0, Length(text_));
    if (keep) {
        to.push_back(std::move(reverse));
    } else {
        to.clear();
    }
    separate();
    changeShown();
}

void TEdit::pasteText(const QString& text) {
    separate();
    replaceSelection(text, Kind::Other);
}

void TEdit::cutSelection() {
    if (!hasSelectedText()) return;
    copySelection();
    replaceSelection({}, Kind::Other);
}

void TEdit::copySelection() const {
    if (hasSelectedText()) Clipboard()->setText(selectedText());
}

void TEdit::deleteSelection() { replaceSelection({}, Kind::Other); }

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

void TEdit::offerSelection() const {
    if (hasSelectedText() && Clipboard()->supportsSelection()) Clipboard()->setText(selectedText(), QClipboard::Selection);
}

// The X11 primary selection keeps the selected text for middle-click
// pasting until something else is selected. Once a large selection is gone
// from the box, the box gives it up, as GTK's boxes do, so that its memory
// is freed.
void TEdit::releaseSelectionClipboard() const {
    if (Clipboard()->ownsSelection() && Clipboard()->text(QClipboard::Selection) == selectedText()) {
        Clipboard()->clear(QClipboard::Selection);
    }
}

// The view.

QRect TEdit::textRect() const {
    QStyleOptionFrame panel;
    panel.initFrom(this);
    panel.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    const QRect inside = contents.adjusted(horizontalMargin, verticalMargin, -horizontalMargin, -verticalMargin);
    const int height = fontMetrics().height();
    return {inside.left(), inside.top() + (inside.height() - height + 1) / 2, inside.width(), height};
}

namespace {

void LayOut(QTextLayout& layout, const QFont& font, Qt::LayoutDirection direction) {
    layout.setFont(font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

}  // namespace

TEdit::Chunk TEdit::layOutFrom(int start, int width) const {
    const int length = Length(text_);
    start = std::clamp(start, 0, length);
    for (qsizetype count = firstChunk;; count *= 2) {
        int end = static_cast<int>(std::min<qsizetype>(length, start + count));
        if (end < length && text_.at(end).isLowSurrogate()) ++end;
        Chunk chunk = layOutBetween(start, end);
        if (end >= length || chunk.Width() > width) return chunk;
    }
}

TEdit::Chunk TEdit::layOutBetween(int start, int end) const {
    Chunk chunk;
    chunk.start = start;
    chunk.length = end - start;
    chunk.layout = std::make_unique<QTextLayout>(Displayed(QStringView(text_).mid(start, end - start)));
    if (!preedit_.isEmpty() && cursor_ >= start && cursor_ <= end) {
        chunk.preeditAt = cursor_ - start;
        chunk.preeditLength = Length(preedit_);
        chunk.preeditCursor = preeditCursor_;
        chunk.layout->setPreeditArea(chunk.preeditAt, preedit_);
        QList<QTextLayout::FormatRange> formats = preeditFormats_;
        for (QTextLayout::FormatRange& format : formats) format.start += chunk.preeditAt;
        chunk.layout->setFormats(formats);
    }
    LayOut(*chunk.layout, font(), layoutDirection());
    chunk.line = chunk.layout->lineAt(0);
    return chunk;
}

TEdit::Chunk TEdit::layOutBefore(int end, int width) const {
    for (qsizetype count = firstChunk;; count *= 2) {
        int start = static_cast<int>(std::max<qsizetype>(0, end - count));
        if (start > 0 && text_.at(start).isLowSurrogate()) --start;
        Chunk chunk = layOutBetween(start, end);
        if (start == 0 || chunk.X(end) >= width) return chunk;
    }
}

int TEdit::positionAt(int x) const {
    const int offset = x - textRect().left() + shift_;
    if (offset >= 0) {
        const Chunk chunk = layOutFrom(origin_, offset + 1);
        return chunk.Position(chunk.line.xToCursor(offset));
    }
    const Chunk chunk = layOutBefore(origin_, -offset);
    return chunk.Position(chunk.line.xToCursor(chunk.X(origin_) + offset));
}

std::optional<int> TEdit::xOf(int position) const {
    const QRect text = textRect();
    if (position < origin_) return std::nullopt;
    const Chunk chunk = layOutFrom(origin_, shift_ + text.width());
    if (position > chunk.End()) return std::nullopt;
    const int x = qRound(chunk.CaretX(position)) - shift_;
    if (x < 0 || x > text.width()) return std::nullopt;
    return text.left() + x;
}

QRect TEdit::cursorRect() const {
    const std::optional<int> x = xOf(cursor_);
    if (!x) return {};
    const QRect text = textRect();
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    return {*x - 4, text.top(), width + 8, text.height()};
}

// The caret in view: where it has gone left of the view, at its left edge;
// right of it, at its right edge; and no room left empty on the right
// while the text is scrolled.
void TEdit::scrollToCursor() {
    const int width = textRect().width();
    if (cursor_ < origin_) {
        origin_ = cursor_;
        shift_ = 0;
    } else {
        const Chunk chunk = layOutFrom(origin_, shift_ + width);
        const int x = cursor_ > chunk.End() ? width : qRound(chunk.CaretX(cursor_)) - shift_;
        if (x < 0) {
            origin_ = cursor_;
            shift_ = 0;
        } else if (x > width - 1) {
            alignRight(cursor_);
        }
    }
    if (origin_ == 0 && shift_ == 0) return;
    const Chunk shown = layOutFrom(origin_, shift_ + width);
    if (shown.End() == Length(text_) && qRound(shown.Width()) - shift_ < width - 1) alignRight(Length(text_));
}

void TEdit::alignRight(int position) {
    const int width = textRect().width() - 1;
    const Chunk chunk = layOutBefore(position, width);
    const qreal right = chunk.CaretX(position);
    if (right <= width) {
        origin_ = chunk.start;
        shift_ = 0;
        if (chunk.start == 0) return;
    }
    const qreal left = right - width;
    const int index = chunk.line.xToCursor(left, QTextLine::CursorOnCharacter);
    origin_ = chunk.Position(index);
    shift_ = std::max(0, qRound(left - chunk.X(origin_)));
}

void TEdit::startBlinking() {
    cursorShown_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash >= 2) {
        blink_.start(flash / 2, this);
    } else {
        blink_.stop();
    }
}

// After a change of the text, the caret or the selection.
void TEdit::changeShown() {
    scrollToCursor();
    startBlinking();
    update();
}

void TEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blink_.timerId()) {
        cursorShown_ = !cursorShown_;
        update(cursorRect());
    } else if (event->timerId() == tripleClick_.timerId()) {
        tripleClick_.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

void TEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame panel;
    panel.initFrom(this);
    panel.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect text = textRect();
    painter.setClipRect(text.adjusted(-horizontalMargin, 0, horizontalMargin, 0));
    const Chunk chunk = layOutFrom(origin_, shift_ + text.width() + font().pixelSize());
    const QPointF at(text.left() - shift_, text.top() + fontMetrics().ascent() - chunk.line.ascent());
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText() && hasFocus() && selectionEnd() > chunk.start && selectionBegin() < chunk.End()) {
        QTextLayout::FormatRange selection;
        selection.start = chunk.Index(std::max(selectionBegin(), chunk.start));
        selection.length = chunk.Index(std::min(selectionEnd(), chunk.End())) - selection.start;
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(selection);
    }
    painter.setPen(palette().color(QPalette::Text));
    chunk.layout->draw(&painter, at, selections);
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    if (hasFocus() && cursorShown_ && preeditCursorShown_ && cursor_ >= chunk.start && cursor_ <= chunk.End()) {
        chunk.layout->drawCursor(&painter, at, chunk.CaretIndex(cursor_), cursorWidth);
    }
    if (dropCursor_ && *dropCursor_ >= chunk.start && *dropCursor_ <= chunk.End()) {
        chunk.layout->drawCursor(&painter, at, chunk.Index(*dropCursor_), cursorWidth);
    }
}

void TEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) fitHeightToFont();
    QWidget::changeEvent(event);
}

void TEdit::resizeEvent(QResizeEvent* event) {
    scrollToCursor();
    QWidget::resizeEvent(event);
}

void TEdit::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) &&
        !hasSelectedText()) {
        selectAll();
    }
    startBlinking();
    update();
    QWidget::focusInEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (!preedit_.isEmpty()) QGuiApplication::inputMethod()->commit();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) deselect();
    blink_.stop();
    cursorShown_ = false;
    update();
    QWidget::focusOutEvent(event);
}

void TEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && tripleClick_.isActive() &&
        (point - tripleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    const int position = positionAt(point.x());
    const bool mark = event->modifiers() & Qt::ShiftModifier;
    if (event->button() == Qt::LeftButton && !mark && hasSelectedText() && position >= selectionBegin() &&
        position < selectionEnd()) {
        dragStart_ = point;
        return;
    }
    moveCursor(position, mark);
}

void TEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint point = event->position().toPoint();
    if (!dragStart_) {
        moveCursor(positionAt(point.x()), true);
        return;
    }
    if ((point - *dragStart_).manhattanLength() < QApplication::startDragDistance()) return;
    dragStart_.reset();
    const int begin = selectionBegin();
    const int length = selectionLength();
    auto* dragged = new QMimeData;
    dragged->setText(selectedText());
    auto* drag = new QDrag(this);
    drag->setMimeData(dragged);
    droppedHere_ = false;
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction);
    if (action == Qt::MoveAction && !droppedHere_ && drag->target() != this) {
        separate();
        replace(begin, length, {}, Kind::Other);
    }
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (dragStart_) moveCursor(positionAt(dragStart_->x()), false);
        dragStart_.reset();
        offerSelection();
    } else if (event->button() == Qt::MiddleButton && Clipboard()->supportsSelection() && rect().contains(point)) {
        // The press has placed the caret.
        pasteText(Clipboard()->text(QClipboard::Selection));
    } else {
        QWidget::mouseReleaseEvent(event);
    }
}

void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    dragStart_.reset();
    const auto [begin, end] = wordAt(positionAt(event->position().toPoint().x()));
    setAnchorAndCursor(begin, end);
    offerSelection();
    tripleClickAt_ = event->position().toPoint();
    tripleClick_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
}

// QLineEdit's menu, with this box's steps.
void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const auto item = [&](const char* name, const char* text, std::optional<QKeySequence::StandardKey> keys,
                          bool enabled, const std::function<void()>& run) {
        QAction* action = menu.addAction(QIcon::fromTheme(QString::fromLatin1(name)), MenuText(text, keys), run);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
    };
    item("edit-undo", "&Undo", QKeySequence::Undo, !undo_.empty(), [this] { stepBack(); });
    item("edit-redo", "&Redo", QKeySequence::Redo, !redo_.empty(), [this] { stepForward(); });
    menu.addSeparator();
    item("edit-cut", "Cu&t", QKeySequence::Cut, hasSelectedText(), [this] { cutSelection(); });
    item("edit-copy", "&Copy", QKeySequence::Copy, hasSelectedText(), [this] { copySelection(); });
    item("edit-paste", "&Paste", QKeySequence::Paste, !Clipboard()->text().isEmpty(),
         [this] { pasteText(Clipboard()->text()); });
    item("edit-delete", "Delete", std::nullopt, hasSelectedText(), [this] { deleteSelection(); });
    menu.addSeparator();
    item("select-all", "Select All", QKeySequence::SelectAll, !text_.isEmpty(), [this] { selectAll(); });
    menu.exec(event->globalPos());
}

// Input methods: a commit replaces the selection, or the characters that
// the method names around the caret, as typing does; the preedit text is
// drawn at the caret and is not yet part of the text.
void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        if (event->replacementLength() > 0) {
            const int start = std::clamp(cursor_ + event->replacementStart(), 0, Length(text_));
            setAnchorAndCursor(start, std::clamp(start + event->replacementLength(), 0, Length(text_)));
        }
        replaceSelection(event->commitString(), Kind::Typing);
    }
    preedit_ = event->preeditString();
    preeditCursor_ = Length(preedit_);
    preeditCursorShown_ = true;
    preeditFormats_.clear();
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = attribute.start;
            preeditCursorShown_ = attribute.length != 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid()) preeditFormats_.append({attribute.start, attribute.length, format});
        } else if (attribute.type == QInputMethodEvent::Selection && preedit_.isEmpty()) {
            const int start = std::clamp(attribute.start, 0, Length(text_));
            setAnchorAndCursor(start, std::clamp(start + attribute.length, 0, Length(text_)));
        }
    }
    changeShown();
    event->accept();
}

// The text around the caret, not all of it: what an input method reads
// costs what it needs.
QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    const int surroundingStart = std::max(0, cursor_ - surroundingCharacters);
    const int surroundingEnd = std::min(Length(text_), cursor_ + surroundingCharacters);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImAnchorRectangle: {
        const std::optional<int> x = xOf(anchor_);
        return x ? QRect(*x, textRect().top(), 1, textRect().height()) : cursorRect();
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return cursor_ - surroundingStart;
    case Qt::ImAnchorPosition:
        return std::clamp(anchor_, surroundingStart, surroundingEnd) - surroundingStart;
    case Qt::ImSurroundingText:
        return text_.mid(surroundingStart, surroundingEnd - surroundingStart);
    case Qt::ImAbsolutePosition:
        return cursor_;
    case Qt::ImTextBeforeCursor:
        return text_.mid(surroundingStart, cursor_ - surroundingStart);
    case Qt::ImTextAfterCursor:
        return text_.mid(cursor_, surroundingEnd - cursor_);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImReadOnly:
        return false;
    case Qt::ImHints:
        return static_cast<int>(inputMethodHints());
    default:
        return QWidget::inputMethodQuery(query);
    }
}

// Drag and drop: text dropped is inserted where it falls; a selection of
// the box dragged into it again moves there.
void TEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasText()) return;
    event->acceptProposedAction();
    dropCursor_ = positionAt(event->position().toPoint().x());
    update();
}

void TEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasText()) return;
    event->acceptProposedAction();
    dropCursor_ = positionAt(event->position().toPoint().x());
    update();
}

void TEdit::dragLeaveEvent(QDragLeaveEvent*) {
    dropCursor_.reset();
    update();
}

void TEdit::dropEvent(QDropEvent* event) {
    dropCursor_.reset();
    const QString dropped = event->mimeData()->text();
    const int at = positionAt(event->position().toPoint().x());
    separate();
    if (event->source() == this && event->dropAction() == Qt::MoveAction && hasSelectedText()) {
        droppedHere_ = true;
        const int begin = selectionBegin();
        const int end = selectionEnd();
        if (at >= begin && at <= end) {
            event->setDropAction(Qt::IgnoreAction);
            event->accept();
            update();
            return;
        }
        // One step over the part that the move changes.
        const int from = std::min(begin, at);
        const int to = std::max(end, at);
        const QString moved = text_.mid(begin, end - begin);
        const QString passed = at < begin ? text_.mid(at, begin - at) : text_.mid(end, at - end);
        replace(from, to - from, at < begin ? moved + passed : passed + moved, Kind::Other);
    } else {
        deselect();
        cursor_ = anchor_ = at;
        replace(at, 0, dropped, Kind::Other);
    }
    separate();
    event->acceptProposedAction();
}

}  // namespace kvur::forms
