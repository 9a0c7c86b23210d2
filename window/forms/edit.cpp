// SPDX-License-Identifier: MIT
// The edit box: its construction, its keys, the mouse, the clipboard, the
// context menu, input methods, and drag and drop.
#include "window/forms/edit.h"

#include "window/forms/application.h"
#include "window/forms/edit_internal.h"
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
#include <QStyleHints>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace kvur::forms {
using edit_internal::Length;
using edit_internal::Span;
using edit_internal::Within;

namespace {

// Above and below the text: the sunken border's two pixels and two of
// margin, each a system thin border of one pixel.
constexpr int borderAndMargin = 8;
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

}  // namespace

TEdit::TEdit(QWidget* parent) : QWidget(parent) {
    InstallEditAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    model_.setListener(
        [this](int position, int length, const QString& text) { announceChange(position, length, text); });
}

void TEdit::fitHeightToFont() { resize(width(), WindowsLineMetrics(font()).Height() + borderAndMargin); }

void TEdit::setText(const QString& text) {
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, model_.text(), text);
        QAccessible::updateAccessibility(&event);
    }
    preedit_.clear();
    model_.setText(text);
    changeShown();
}

void TEdit::setCursorPosition(int position) { moveCursor(position, false); }

void TEdit::setSelection(int start, int length) {
    moveCaret([&] { model_.setSelection(start, length); });
}

void TEdit::selectAll() { setAnchorAndCursor(0, Length(text())); }

void TEdit::deselect() { setAnchorAndCursor(model_.cursor(), model_.cursor()); }

void TEdit::end(bool mark) { moveCursor(Length(text()), mark); }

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
    const int length = Length(text());
    const int cursor = model_.cursor();
    // The caret's moves, each with the key that selects as it moves; where
    // to is found only for the key pressed.
    const struct {
        K::StandardKey move, select;
        std::function<int()> to;
    } moves[] = {
        {K::MoveToNextChar, K::SelectNextChar, [&] { return model_.nextCursorPosition(cursor, false); }},
        {K::MoveToPreviousChar, K::SelectPreviousChar, [&] { return model_.previousCursorPosition(cursor, false); }},
        {K::MoveToNextWord, K::SelectNextWord, [&] { return model_.nextCursorPosition(cursor, true); }},
        {K::MoveToPreviousWord, K::SelectPreviousWord, [&] { return model_.previousCursorPosition(cursor, true); }},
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
    const auto [begin, end] = model_.wordAt(positionAt(event->position().toPoint().x()));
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
    item("edit-undo", "&Undo", QKeySequence::Undo, model_.canUndo(), [this] { stepBack(); });
    item("edit-redo", "&Redo", QKeySequence::Redo, model_.canRedo(), [this] { stepForward(); });
    menu.addSeparator();
    item("edit-cut", "Cu&t", QKeySequence::Cut, hasSelectedText(), [this] { cutSelection(); });
    item("edit-copy", "&Copy", QKeySequence::Copy, hasSelectedText(), [this] { copySelection(); });
    item("edit-paste", "&Paste", QKeySequence::Paste, !Clipboard()->text().isEmpty(),
         [this] { pasteText(Clipboard()->text()); });
    item("edit-delete", "Delete", std::nullopt, hasSelectedText(), [this] { deleteSelection(); });
    menu.addSeparator();
    item("select-all", "Select All", QKeySequence::SelectAll, !text().isEmpty(), [this] { selectAll(); });
    menu.exec(event->globalPos());
}

// Input methods: a commit replaces the selection, or the characters that
// the method names around the caret, as typing does; the preedit text is
// drawn at the caret and is not yet part of the text. Every range that the
// method names is cut to the text or the preedit text it falls on, and a
// range wholly outside is dropped: the commit then goes in at the caret,
// and the preedit text keeps its caret at its end and no format there.
void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    const std::optional<Span> replaced =
        event->replacementLength() > 0
            ? Within(qint64{model_.cursor()} + event->replacementStart(), event->replacementLength(), Length(text()))
            : std::nullopt;
    if (replaced) setAnchorAndCursor(replaced->from, replaced->to);
    if (replaced || !event->commitString().isEmpty()) replaceSelection(event->commitString(), Kind::Typing);
    preedit_ = event->preeditString();
    preeditCursor_ = Length(preedit_);
    preeditCursorShown_ = true;
    preeditFormats_.clear();
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            if (const std::optional<Span> caret = Within(attribute.start, 0, Length(preedit_))) {
                preeditCursor_ = caret->from;
                preeditCursorShown_ = attribute.length != 0;
            }
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            const std::optional<Span> range = Within(attribute.start, attribute.length, Length(preedit_));
            if (format.isValid() && range && range->from < range->to) {
                preeditFormats_.append({range->from, range->to - range->from, format});
            }
        } else if (attribute.type == QInputMethodEvent::Selection && preedit_.isEmpty()) {
            if (const std::optional<Span> selection = Within(attribute.start, attribute.length, Length(text()))) {
                setAnchorAndCursor(selection->from, selection->to);
            }
        }
    }
    changeShown();
    event->accept();
}

// The text around the caret, not all of it: what an input method reads
// costs what it needs.
QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    const int cursor = model_.cursor();
    const int surroundingStart = std::max(0, cursor - surroundingCharacters);
    const int surroundingEnd = std::min(Length(text()), cursor + surroundingCharacters);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImAnchorRectangle: {
        const std::optional<int> x = xOf(model_.anchor());
        return x ? QRect(*x, textRect().top(), 1, textRect().height()) : cursorRect();
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return cursor - surroundingStart;
    case Qt::ImAnchorPosition:
        return std::clamp(model_.anchor(), surroundingStart, surroundingEnd) - surroundingStart;
    case Qt::ImSurroundingText:
        return text().mid(surroundingStart, surroundingEnd - surroundingStart);
    case Qt::ImAbsolutePosition:
        return cursor;
    case Qt::ImTextBeforeCursor:
        return text().mid(surroundingStart, cursor - surroundingStart);
    case Qt::ImTextAfterCursor:
        return text().mid(cursor, surroundingEnd - cursor);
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
        const QString moved = text().mid(begin, end - begin);
        const QString passed = at < begin ? text().mid(at, begin - at) : text().mid(end, at - end);
        replace(from, to - from, at < begin ? moved + passed : passed + moved, Kind::Other);
    } else {
        deselect();
        model_.setAnchorAndCursor(at, at);
        replace(at, 0, dropped, Kind::Other);
    }
    separate();
    event->acceptProposedAction();
}

}  // namespace kvur::forms
