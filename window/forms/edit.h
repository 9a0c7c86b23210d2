// SPDX-License-Identifier: MIT
#pragma once
// TEdit: a single-line edit box with a sunken border, on its own window
// background, with no length limit.
//
// Its height follows its font: the line height (Windows metrics, see
// text_metrics.h) plus four pixels of border and margin above and below
// the text, 33 + 8 = 41 for Tahoma at 27 px; the width stays as set.
//
// Moving the focus into the box with the keyboard selects all of its text,
// so that typing replaces it; a mouse click places the caret and selects
// nothing. The selection goes when the focus leaves. (QLineEdit does both
// by itself.) Enter and Escape are left to the box, so they press no button.
//
// Large edits. QLineEdit records its undo history a character at a time,
// some 20 bytes each, and never gives that memory back: pasting 10 MiB and
// clearing it again would keep 400 MiB. So an edit that pastes or removes
// more than LargeEditCharacters at once (Paste, Cut, Backspace, Delete or
// typing over a large selection, from the keyboard or the context menu, and
// the middle click's paste) is made here, as one step, and replaces the
// box's history:
//   - Undo after it restores the text from before it, and Redo brings it
//     back, when that text had at most KeptForUndoCharacters; a larger one
//     is not kept, so once a box of megabytes is cleared its memory is free;
//   - the smaller steps before it are forgotten; those after it are
//     QLineEdit's own again;
//   - a large selection that it removes is no longer offered as the X11
//     primary selection (middle-click paste).
// And since QLineEdit's history only grows, some 20 bytes with every key
// typed, once it holds about MaxOwnUndoRecords records its steps are merged
// into one: Undo then goes back, in one step, to where they began (when
// that text had at most KeptForUndoCharacters).
// Every other edit, and all that the box shows, is QLineEdit's.
#include <QLineEdit>

#include <optional>

namespace kvur::forms {

inline constexpr int LargeEditCharacters = 4096;
inline constexpr int KeptForUndoCharacters = 1 << 20;
inline constexpr int MaxOwnUndoRecords = 4096;

class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent);

    // Sets the height that the font gives.
    void fitHeightToFont();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The text, its selection and the caret, as one step restores them.
    struct State {
        QString text;
        int selectionStart = -1;
        int selectionLength = 0;
        int cursor = 0;
    };

    // Each does what QLineEdit's undo, redo, paste, cut and del do, and
    // makes a large edit one step of its own.
    void stepBack();
    void stepForward();
    void pasteClipboard();
    void cutSelection();
    void deleteSelection();
    // The selection, or nothing at the caret, replaced by `text`, as one step.
    void replaceSelection(const QString& text);
    bool hasLargeSelection() const { return selectionLength() > LargeEditCharacters; }
    void releaseSelectionClipboard() const;
    // stepBack or stepForward: `own`, QLineEdit's, while `ownStep`; else back to `from`,
    // keeping the present state in `to`.
    void takeStep(std::optional<State>& from, std::optional<State>& to, bool ownStep, void (QLineEdit::*own)());
    void countOwnEdit();
    void mergeOwnSteps();
    void forgetSteps();
    State now() const;
    // now(), where it is small enough to keep.
    std::optional<State> keepable() const;
    // Sets the state, which clears QLineEdit's history.
    void restore(const State& state);

    std::optional<State> undo_;
    std::optional<State> redo_;
    // Where QLineEdit's own steps begin.
    std::optional<State> base_;
    int ownRecords_ = 0;  // in QLineEdit's history, about
    int length_ = 0;      // of the text before the edit
    int selection_ = 0;   // the length of the selection before the edit
    bool edited_ = false;
    bool restoring_ = false;
};

}  // namespace kvur::forms
