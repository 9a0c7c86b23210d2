// SPDX-License-Identifier: MIT
#pragma once
// TEdit: a single-line edit box with a sunken border, on its own window
// background, with no length limit. It edits as Qt's line edit does, and
// offers the same names for its text, caret and selection (text(),
// cursorPosition(), setSelection(), …).
//
// What it costs follows what it shows, not the length of its text: it lays
// out only the characters in view (a chunk of the text from the first one
// drawn), so a key, a paint and the caret's blink cost the same for a text
// of ten characters and of ten megabytes. QLineEdit lays out and shapes its
// whole line on every change and keeps the glyphs of all of it (see
// docs/long-texts.md).
//
// Its height follows its font: the line height (Windows metrics, see
// text_metrics.h) plus four pixels of border and margin above and below
// the text, 33 + 8 = 41 for Tahoma at 27 px; the width stays as set.
//
// Moving the focus into the box with the keyboard selects all of its text,
// so that typing replaces it; a mouse click places the caret and selects
// nothing. The selection goes when the focus leaves. Enter and Escape are
// the box's, so they press no button. The keypad's decimal key types the
// program's decimal separator, whatever the keyboard's layout.
//
// What it edits, its text, caret, selection and Undo's steps with their
// rules, is a LineModel (edit_model.h); the box keeps the events, the view,
// the clipboard, input methods and the screen reader's interfaces.
#include "window/forms/edit_model.h"

#include <QBasicTimer>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace kvur::forms {

class TEdit : public QWidget {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent);

    // Sets the height that the font gives.
    void fitHeightToFont();

    // As QLineEdit's functions of these names. A text set here is where
    // Undo stops; an edit that would make the text longer than
    // MaxTextCharacters is refused with an error box.
    const QString& text() const { return model_.text(); }
    void setText(const QString& text);
    void clear() { setText({}); }
    int cursorPosition() const { return model_.cursor(); }
    void setCursorPosition(int position);
    bool hasSelectedText() const { return model_.hasSelectedText(); }
    QString selectedText() const { return model_.selectedText(); }
    // -1 without a selection.
    int selectionStart() const { return hasSelectedText() ? selectionBegin() : -1; }
    int selectionLength() const { return selectionEnd() - selectionBegin(); }
    // From `start`, `length` characters; a negative length selects
    // backwards, the caret at the selection's start.
    void setSelection(int start, int length);
    void selectAll();
    void deselect();
    // The caret to the end of the text, extending the selection when `mark`.
    void end(bool mark);

    // What an input method reads: the text around the caret, not all of it.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class EditAccessible;

    using Kind = LineModel::Kind;
    // A part of the text, laid out from `start`: the characters in view,
    // and the preedit text of an input method where the caret is among them
    // (edit_view.cpp).
    struct Chunk;

    int selectionBegin() const { return model_.selectionBegin(); }
    int selectionEnd() const { return model_.selectionEnd(); }
    bool hasLargeSelection() const { return selectionLength() > LargeEditCharacters; }
    // The keys (edit.cpp). Whether the key has a meaning in the box; runKey
    // runs it.
    bool handlesKey(const QKeyEvent& event) const;
    void runKey(const QKeyEvent& event);

    // The edits through the model (edit_changes.cpp; the clipboard's,
    // edit.cpp): `length` characters from `position` replaced by `text`,
    // the caret after it, as one step of `kind`.
    void replace(int position, int length, const QString& text, Kind kind);
    void replaceSelection(const QString& text, Kind kind);
    void erase(bool forward, bool word);
    void stepBack();
    void stepForward();
    void pasteText(const QString& text);
    void cutSelection();
    void copySelection() const;
    void deleteSelection();
    // After an edit: the refusal shown, the steps merged once the event is
    // over, and the view brought up to date.
    void edited(LineModel::Edit edit);
    // The screen reader told of a change before it is made.
    void announceChange(int position, int length, const QString& text);
    void separate() { model_.separate(); }

    // Caret and selection (edit_changes.cpp; the primary selection's,
    // edit.cpp): set in the model, and the screen reader told.
    void moveCursor(int position, bool mark);
    void setAnchorAndCursor(int anchor, int cursor);
    // The caret or the selection moved in the model by `move`.
    void moveCaret(const std::function<void()>& move);
    void offerSelection() const;
    void releaseSelectionClipboard() const;

    // The view (edit_view.cpp).
    QRect textRect() const;
    // From `start`, as many characters as are `width` pixels wide or more,
    // or mostChunk of them (edit_internal.h) where they are narrower.
    Chunk layOutFrom(int start, int width) const;
    // The characters before `end`, `width` pixels of them or more, or
    // mostChunk of them.
    Chunk layOutBefore(int end, int width) const;
    Chunk layOutBetween(int start, int end) const;
    // The position nearest to `x`, in the box's coordinates; left of the
    // text rectangle and right of it, positions out of view.
    int positionAt(int x) const;
    // Where the caret at `position` is drawn, in the box's coordinates;
    // nothing when it is out of view.
    std::optional<int> xOf(int position) const;
    QRect cursorRect() const;
    void scrollToCursor();
    // The view from the first character that puts `position` at the right
    // edge of the text rectangle.
    void alignRight(int position);
    void startBlinking();
    void changeShown();

    LineModel model_;
    // The view: the text from `origin_` on, its first `shift_` pixels hidden.
    int origin_ = 0;
    int shift_ = 0;
    QString preedit_;
    QList<QTextLayout::FormatRange> preeditFormats_;  // from the preedit's start
    int preeditCursor_ = 0;
    bool preeditCursorShown_ = true;

    QBasicTimer blink_;
    bool cursorShown_ = false;
    // A press in the selection may start a drag; until the mouse moves far
    // enough, it is only a press.
    std::optional<QPoint> dragStart_;
    std::optional<int> dropCursor_;
    bool droppedHere_ = false;
    QBasicTimer tripleClick_;  // running while a third click selects all
    QPoint tripleClickAt_;
};

// The box's screen-reader interface: the text and editable-text interfaces
// over the whole text. Installed once, with the first box.
void InstallEditAccessibility();

}  // namespace kvur::forms
