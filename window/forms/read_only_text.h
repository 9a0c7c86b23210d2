// SPDX-License-Identifier: MIT
#pragma once
// The text interface of something a screen reader may read but not change:
// the whole of wholeText(), with nothing selected and the caret at its
// start. Where each character lies is told by those that know where they
// draw it (characterRect, offsetAtPoint); by default nothing is.
#include <QAccessibleTextInterface>
#include <QString>

namespace kvur::forms {

class ReadOnlyText : public QAccessibleTextInterface {
public:
    virtual QString wholeText() const = 0;

    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return static_cast<int>(wholeText().size()); }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
};

}  // namespace kvur::forms
