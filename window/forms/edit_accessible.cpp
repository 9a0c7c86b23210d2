// SPDX-License-Identifier: MIT
// What a screen reader reads and edits of a box: its whole text through the
// text interface, the caret and the selection, and edits through the
// editable-text interface, each one step of the box's Undo. The characters'
// places are known for those in view only; a character out of view has an
// empty rectangle.
#include "window/forms/edit.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>

namespace kvur::forms {

class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(TEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Box()->text();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        replaceText(0, characterCount(), text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        state.focusable = true;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !Box()->hasSelectedText()) return;
        *startOffset = Box()->selectionBegin();
        *endOffset = Box()->selectionEnd();
    }
    int selectionCount() const override { return Box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) Box()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex != 0) return;
        // Cut to the text first, so that the difference fits an int.
        const int start = std::clamp(startOffset, 0, characterCount());
        Box()->setSelection(start, std::clamp(endOffset, 0, characterCount()) - start);
    }
    int cursorPosition() const override { return Box()->cursorPosition(); }
    void setCursorPosition(int position) override { Box()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        const int end = std::clamp(endOffset, 0, characterCount());
        const int start = std::clamp(startOffset, 0, end);
        return Box()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Box()->text().size()); }
    // Only a character of the text has a place: an offset past it is
    // answered at once, without laying anything out, however many of them
    // a caller asks for (Qt's AT-SPI bridge asks each offset of a range).
    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount()) return {};
        const std::optional<int> left = Box()->xOf(offset);
        const std::optional<int> right = Box()->xOf(offset + 1);
        if (!left || !right) return {};
        const QRect line = Box()->textRect();
        return {Box()->mapToGlobal(QPoint(*left, line.top())), QSize(std::max(*right - *left, 1), line.height())};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint inside = Box()->mapFromGlobal(point);
        return Box()->rect().contains(inside) ? Box()->positionAt(inside.x()) : -1;
    }
    // Brings the text into view as QLineEdit does: the caret to its end, then to its start.
    void scrollToSubstring(int startIndex, int endIndex) override {
        Box()->setCursorPosition(endIndex);
        Box()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // The whole text is one run without attributes; an offset outside
        // it, an empty run where the text ends or begins.
        const bool inside = offset >= 0 && offset < characterCount();
        *startOffset = inside ? 0 : std::clamp(offset, 0, characterCount());
        *endOffset = inside ? characterCount() : *startOffset;
        return {};
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        const int end = std::clamp(endOffset, 0, characterCount());
        const int start = std::clamp(startOffset, 0, end);
        Box()->separate();
        Box()->replace(start, end - start, text, LineModel::Kind::Other);
        Box()->separate();
    }

private:
    TEdit* Box() const { return static_cast<TEdit*>(widget()); }
};

namespace {

QAccessibleInterface* DescribeEdit(const QString&, QObject* object) {
    auto* box = qobject_cast<TEdit*>(object);
    return box ? new EditAccessible(box) : nullptr;
}

}  // namespace

void InstallEditAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(DescribeEdit);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace kvur::forms
