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
// Undo. Characters typed one after another are one step, and so are
// characters erased one after another; a paste, a cut, a drop and a removal
// of a selection are each a step of their own. A paste or removal of more
// than LargeEditCharacters at once replaces the box's history: the steps
// before it are forgotten, and Undo after it restores the text from before
// it only when that text had at most KeptForUndoCharacters, so that once a
// box of megabytes is cleared its memory is free; a large selection that it
// removes is no longer offered as the X11 primary selection. Once the steps
// kept hold about MaxOwnUndoRecords records (each edit counts the
// characters it inserts and removes, and two), they are merged into one:
// Undo then goes back, in one step, to where they began (when that text had
// at most KeptForUndoCharacters). Redo after an Undo from a text of more
// than KeptForUndoCharacters redoes that one step (the steps undone before
// it are let go).
#include <QBasicTimer>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace kvur::forms {

// The most that a box holds: an edit that would make its text longer is
// refused with an error box, and the text stays as it was.
inline constexpr int MaxTextCharacters = 1 << 30;
inline constexpr int LargeEditCharacters = 4096;
inline constexpr int KeptForUndoCharacters = 1 << 20;
inline constexpr int MaxOwnUndoRecords = 4096;

class TEdit : public QWidget {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent);

    // Sets the height that the font gives.
    void fitHeightToFont();

    // As QLineEdit's functions of these names. A text set here is where
    // Undo stops.
    const QString& text() const { return text_; }
    void setText(const QString& text);
    void clear() { setText({}); }
    int cursorPosition() const { return cursor_; }
    void setCursorPosition(int position);
    bool hasSelectedText() const { return anchor_ != cursor_; }
    QString selectedText() const;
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

    // How an edit joins the step before it.
    enum class Kind { Typing, Erasing, Other };
    // One edit, as Undo reverses it: `length` characters from `position`
    // give way to `text`, and the caret and anchor go back to theirs.
    struct Step {
        int position = 0;
        int length = 0;
        QString text;
        int cursor = 0;
        int anchor = 0;
        Kind kind = Kind::Other;
    };
    // A part of the text, laid out from `start`: the characters in view,
    // and the preedit text of an input method where the caret is among them
    // (edit_view.cpp).
    struct Chunk;

    int selectionBegin() const { return std::min(anchor_, cursor_); }
    int selectionEnd() const { return std::max(anchor_, cursor_); }
    bool hasLargeSelection() const { return selectionLength() > LargeEditCharacters; }
    // The keys (edit.cpp). Whether the key has a meaning in the box; runKey
    // runs it.
    bool handlesKey(const QKeyEvent& event) const;
    void runKey(const QKeyEvent& event);

    // The edits and Undo's steps (edit_undo.cpp; the clipboard's, edit.cpp):
    // `length` characters from `position` replaced by `text`, the caret
    // after it, as one step of `kind`.
    void replace(int position, int length, const QString& text, Kind kind);
    void replaceSelection(const QString& text, Kind kind);
    void erase(bool forward, bool word);
    void stepBack();
    void stepForward();
    void pasteText(const QString& text);
    void cutSelection();
    void copySelection() const;
    void deleteSelection();
    void applyStep(std::vector<Step>& from, std::vector<Step>& to);
    // A step that is not large: joined to the one before it where they
    // type or erase on.
    void record(Step step);
    void mergeSteps();
    void forgetSteps();
    // Ends the step being typed, so that the next edit starts one.
    void separate() { separated_ = true; }

    // Caret and selection (edit_caret.cpp; the primary selection's,
    // edit.cpp).
    void moveCursor(int position, bool mark);
    void setAnchorAndCursor(int anchor, int cursor);
    int nextCursorPosition(int position, bool word) const;
    int previousCursorPosition(int position, bool word) const;
    // The word around `position`, as double-clicking selects it.
    std::pair<int, int> wordAt(int position) const;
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

    QString text_;
    int cursor_ = 0;
    int anchor_ = 0;
    // The view: the text from `origin_` on, its first `shift_` pixels hidden.
    int origin_ = 0;
    int shift_ = 0;
    QString preedit_;
    QList<QTextLayout::FormatRange> preeditFormats_;  // from the preedit's start
    int preeditCursor_ = 0;
    bool preeditCursorShown_ = true;

    std::vector<Step> undo_;
    std::vector<Step> redo_;
    int records_ = 0;  // kept in undo_, about
    bool separated_ = true;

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
