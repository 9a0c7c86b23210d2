// SPDX-License-Identifier: MIT
#pragma once
// LineModel: what a single-line edit box edits, without a widget: its text,
// its caret and the anchor of its selection, the caret's moves by grapheme
// and by word, and the steps of Undo and Redo with the rules by which edits
// join. TEdit (edit.h) draws it and feeds it keys, the mouse, the clipboard
// and input methods, as QLineEdit does its QWidgetLineControl. It needs
// QtCore only.
//
// Undo. Characters typed one after another are one step, and so are
// characters erased one after another; a paste, a cut, a drop and a removal
// of a selection are each a step of their own (Kind::Other). A paste or
// removal of more than LargeEditCharacters at once replaces the history:
// the steps before it are forgotten, and Undo after it restores the text
// from before it only when that text had at most KeptForUndoCharacters, so
// that once a box of megabytes is cleared its memory is free. An Undo from
// a text of more than KeptForUndoCharacters keeps one step to redo (the
// steps undone before it are let go). Once the steps kept hold about
// MaxOwnUndoRecords records (each edit counts the characters it inserts and
// removes, and two), mergeDue() says so, and mergeSteps() makes them one:
// Undo then goes back, in one step, to where they began (when that text had
// at most KeptForUndoCharacters).
//   "12", caret at 2: replaceSelection("3", Typing), replaceSelection("4",
//     Typing) → "1234"; stepBack() → "12"; stepForward() → "1234"
//   "12 345", caret at 0: nextCursorPosition(0, true) → 3, the next word's
//     start; wordAt(4) → {3, 6}
#include <QString>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace kvur::forms {

// The most that a box holds: an edit that would make its text longer is
// refused, and the text stays as it was.
inline constexpr int MaxTextCharacters = 1 << 30;
inline constexpr int LargeEditCharacters = 4096;
inline constexpr int KeptForUndoCharacters = 1 << 20;
inline constexpr int MaxOwnUndoRecords = 4096;

class LineModel {
public:
    // How an edit joins the step before it.
    enum class Kind { Typing, Erasing, Other };
    // What an edit came to: made; refused, the text staying as it was,
    // because it would hold more than MaxTextCharacters; or nothing to do.
    enum class Edit { Made, Refused, Nothing };
    // Told before each change of the text: `length` characters from
    // `position` give way to `text`.
    using Listener = std::function<void(int position, int length, const QString& text)>;

    void setListener(Listener listener) { listener_ = std::move(listener); }

    const QString& text() const { return text_; }
    int cursor() const { return cursor_; }
    int anchor() const { return anchor_; }
    bool hasSelectedText() const { return anchor_ != cursor_; }
    int selectionBegin() const { return std::min(anchor_, cursor_); }
    int selectionEnd() const { return std::max(anchor_, cursor_); }
    int selectionLength() const { return selectionEnd() - selectionBegin(); }
    QString selectedText() const { return text_.mid(selectionBegin(), selectionLength()); }
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }

    // A text set from outside, the caret at its end: where Undo stops.
    void setText(const QString& text);
    // The caret and the anchor, each cut to the text. A move ends the step
    // being typed.
    void setAnchorAndCursor(int anchor, int cursor);
    // The caret to `position`; the anchor stays where `mark`.
    void moveCursor(int position, bool mark);
    // From `start`, `length` characters (backwards when negative), cut to
    // the text: (2, 2³¹−1) over "12345" selects "345".
    void setSelection(int start, int length);

    // `length` characters from `position` (cut to the text) replaced by
    // `text`, the caret after it, as one step of `kind`.
    Edit replace(int position, int length, const QString& text, Kind kind);
    // The selection, or nothing at the caret, replaced by `text`.
    Edit replaceSelection(const QString& text, Kind kind);
    // Backspace (`forward` false) or Delete, by a character or a word; the
    // selection where there is one. Backspace takes one character (a code
    // point), not what is drawn as one.
    Edit erase(bool forward, bool word);
    // Undo and Redo; false when there is no step.
    bool stepBack();
    bool stepForward();
    // Ends the step being typed, so that the next edit starts one.
    void separate() { separated_ = true; }
    // Whether the steps kept hold more than MaxOwnUndoRecords records, and
    // their merging into one.
    bool mergeDue() const { return records_ > MaxOwnUndoRecords; }
    void mergeSteps();

    // Where the caret goes from `position` by a grapheme or to a word's
    // start; the text's ends at most.
    int nextCursorPosition(int position, bool word) const;
    int previousCursorPosition(int position, bool word) const;
    // The word around `position`, as double-clicking selects it.
    std::pair<int, int> wordAt(int position) const;

private:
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

    void change(int position, int length, const QString& text);
    bool applyStep(std::vector<Step>& from, std::vector<Step>& to);
    // A step that is not large: joined to the one before it where they
    // type or erase on.
    void record(Step step);
    void forgetSteps();

    QString text_;
    int cursor_ = 0;
    int anchor_ = 0;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    int records_ = 0;  // kept in undo_, about
    bool separated_ = true;
    Listener listener_;
};

}  // namespace kvur::forms
