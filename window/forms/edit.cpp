// SPDX-License-Identifier: MIT
#include "window/forms/edit.h"

#include "window/forms/text_metrics.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

namespace kvur::forms {
namespace {

// Above and below the text: the sunken border's two pixels and two of
// margin, each a system thin border of one pixel.
constexpr int borderAndMargin = 8;

// A key that QLineEdit takes as text to insert: printable, without Ctrl,
// Alt or Meta.
bool IsTyped(const QKeyEvent& event) {
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return !event.text().isEmpty() && event.text().front().isPrint() && (event.modifiers() & commands) == 0;
}

bool IsPlainErase(const QKeyEvent& event) {
    return (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete) &&
           (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
}

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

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

TEdit::TEdit(QWidget* parent) : QLineEdit(parent), base_(keepable()) {
    setFocusPolicy(Qt::StrongFocus);
    setMaxLength(std::numeric_limits<int>::max());  // QLineEdit's own limit is 32767
    connect(this, &QLineEdit::selectionChanged, this, [this] { selection_ = selectionLength(); });
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (restoring_) return;
        edited_ = true;
        countOwnEdit();
    });
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!edited_ && !restoring_) forgetSteps();
        edited_ = false;
        length_ = static_cast<int>(text().size());
    });
}

void TEdit::fitHeightToFont() {
    resize(width(), WindowsLineMetrics(font()).Height() + borderAndMargin);
}

void TEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) fitHeightToFont();
    QLineEdit::changeEvent(event);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
    } else if (event->matches(QKeySequence::Undo)) {
        stepBack();
    } else if (event->matches(QKeySequence::Redo)) {
        stepForward();
    } else if (event->matches(QKeySequence::Paste)) {
        pasteClipboard();
    } else if (event->matches(QKeySequence::Cut)) {
        cutSelection();
    } else if (hasLargeSelection() && IsPlainErase(*event)) {
        replaceSelection({});
    } else if (hasLargeSelection() && IsTyped(*event)) {
        replaceSelection(event->text());
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

// A middle click pastes the X11 primary selection at the caret, which the
// press has placed.
void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && !isReadOnly() && clipboard->supportsSelection()) {
        const QString pasted = clipboard->text(QClipboard::Selection);
        if (pasted.size() > LargeEditCharacters) {
            deselect();
            replaceSelection(pasted);
            return;
        }
    }
    QLineEdit::mouseReleaseEvent(event);
}

// QLineEdit's own menu, its items made to run this box's versions.
void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const bool editable = !isReadOnly();
    const auto item = [&](const char* name, const char* text, std::optional<QKeySequence::StandardKey> keys,
                          bool enabled, const std::function<void()>& run) {
        QAction* action = menu.addAction(QIcon::fromTheme(QString::fromLatin1(name)), MenuText(text, keys), run);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
    };
    item("edit-undo", "&Undo", QKeySequence::Undo, editable && (isUndoAvailable() || undo_), [this] { stepBack(); });
    item("edit-redo", "&Redo", QKeySequence::Redo, editable && (isRedoAvailable() || redo_), [this] { stepForward(); });
    menu.addSeparator();
    item("edit-cut", "Cu&t", QKeySequence::Cut, editable && hasSelectedText(), [this] { cutSelection(); });
    item("edit-copy", "&Copy", QKeySequence::Copy, hasSelectedText(), [this] { copy(); });
    item("edit-paste", "&Paste", QKeySequence::Paste, editable && !ClipboardText().isEmpty(),
         [this] { pasteClipboard(); });
    item("edit-delete", "Delete", std::nullopt, editable && hasSelectedText(), [this] { deleteSelection(); });
    menu.addSeparator();
    item("select-all", "Select All", QKeySequence::SelectAll, !text().isEmpty(), [this] { selectAll(); });
    menu.exec(event->globalPos());
}

void TEdit::stepBack() { takeStep(undo_, redo_, isUndoAvailable(), &QLineEdit::undo); }

void TEdit::stepForward() { takeStep(redo_, undo_, isRedoAvailable(), &QLineEdit::redo); }

// QLineEdit's own steps come first; under them lies the large edit's.
void TEdit::takeStep(std::optional<State>& from, std::optional<State>& to, bool ownStep, void (QLineEdit::*own)()) {
    if (ownStep || !from) {
        (this->*own)();
        return;
    }
    to = keepable();
    restore(*std::exchange(from, std::nullopt));
}

void TEdit::pasteClipboard() {
    const QString pasted = ClipboardText();
    if (pasted.size() > LargeEditCharacters || hasLargeSelection()) {
        replaceSelection(pasted);
    } else {
        paste();
    }
}

void TEdit::cutSelection() {
    if (!hasLargeSelection()) {
        cut();
        return;
    }
    copy();
    replaceSelection({});
}

void TEdit::deleteSelection() {
    if (hasLargeSelection()) {
        replaceSelection({});
    } else {
        del();
    }
}

void TEdit::replaceSelection(const QString& text) {
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    // Made anew: replace() in a copy of the text would keep its capacity.
    const QString current = this->text();
    const QStringView before = QStringView(current).left(start);
    const QStringView after = QStringView(current).mid(start + selectionLength());
    QString next;
    next.reserve(before.size() + text.size() + after.size());
    next.append(before).append(text).append(after);
    releaseSelectionClipboard();
    undo_ = keepable();
    redo_.reset();
    restore({std::move(next), -1, 0, start + static_cast<int>(text.size())});
    restoring_ = true;
    emit textEdited(this->text());
    restoring_ = false;
}

// QLineEdit's edit just made: a record for each character that it removed
// (the selection) and inserted, and about two more.
void TEdit::countOwnEdit() {
    const int inserted = std::max(0, static_cast<int>(text().size()) - (length_ - selection_));
    ownRecords_ += selection_ + inserted + 2;
    // Once the event that made the edit is over.
    if (ownRecords_ > MaxOwnUndoRecords) QMetaObject::invokeMethod(this, &TEdit::mergeOwnSteps, Qt::QueuedConnection);
}

void TEdit::mergeOwnSteps() {
    if (ownRecords_ <= MaxOwnUndoRecords) return;
    undo_ = base_;
    redo_.reset();
    restore(now());
}

// A text set from outside: no step leads back from it.
void TEdit::forgetSteps() {
    undo_.reset();
    redo_.reset();
    base_ = keepable();
    ownRecords_ = 0;
}

// The X11 primary selection, which QLineEdit fills with the selected text,
// keeps that text for middle-click pasting until something else is
// selected. Once a large selection is gone from the box, the box gives it
// up, as GTK's boxes do, so that its memory is freed.
void TEdit::releaseSelectionClipboard() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasLargeSelection() && clipboard->ownsSelection() && clipboard->text(QClipboard::Selection) == selectedText()) {
        clipboard->clear(QClipboard::Selection);
    }
}

TEdit::State TEdit::now() const { return {text(), selectionStart(), selectionLength(), cursorPosition()}; }

std::optional<TEdit::State> TEdit::keepable() const {
    if (text().size() > KeptForUndoCharacters) return std::nullopt;
    return now();
}

// setText clears QLineEdit's own history, so the state restored is where
// its next steps begin.
void TEdit::restore(const State& state) {
    restoring_ = true;
    setText(state.text);
    if (state.selectionStart >= 0) {
        // The caret at the end of the selection that it had.
        const bool caretAtStart = state.cursor == state.selectionStart;
        setSelection(caretAtStart ? state.selectionStart + state.selectionLength : state.selectionStart,
                     caretAtStart ? -state.selectionLength : state.selectionLength);
    } else {
        setCursorPosition(state.cursor);
    }
    setModified(true);
    restoring_ = false;
    length_ = static_cast<int>(text().size());
    base_ = keepable();
    ownRecords_ = 0;
}

}  // namespace kvur::forms
