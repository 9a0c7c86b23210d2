// SPDX-License-Identifier: MIT
#include "window/forms/accessible_window.h"

#include "window/forms/form.h"
#include "window/forms/read_only_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMessageBox>

namespace kvur::forms {
namespace {

// A dynamic property of the message box, not of its label: OfferMessageText sets it and
// AccessibleMessage reads it through the label's window.
constexpr char kMessage[] = "kvurMessageText";
// The name Qt gives the label that draws a message box's text.
constexpr char kMessageLabel[] = "qt_msgbox_label";

// The form's children that are shown: the viewport and, when the form is
// too small for its controls, the scroll bars' holders (Qt keeps them
// hidden otherwise).
class AccessibleForm : public QAccessibleWidget {
public:
    explicit AccessibleForm(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

    // The count, the child at an index and the index of a child all come from shownChildren(), so
    // they agree. The list is made anew each time, as scroll bars come and go with the form's
    // size.
    int childCount() const override { return static_cast<int>(shownChildren().size()); }
    QAccessibleInterface* child(int index) const override {
        const QWidgetList shown = shownChildren();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // A hidden child, or an object that is no widget, is not in the list and gives -1.
        return static_cast<int>(shownChildren().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QWidgetList shownChildren() const {
        QWidgetList shown;
        for (QWidget* child : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A dialog owned by the form is its direct child too, but a window of its own.
            // isHidden() rather than !isVisible() keeps the children counted while the form itself
            // is not shown.
            if (!child->isWindow() && !child->isHidden()) shown << child;
        }
        return shown;
    }
};

class AccessibleMessage : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit AccessibleMessage(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        // The name is the text as the label draws it, while wholeText() prefers the message
        // offered for the box.
        if (kind == QAccessible::Name) return label().text();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString wholeText() const override {
        const QVariant offered = label().window()->property(kMessage);
        // isValid() tells a box with no message offered, which falls back to the drawn text, from
        // one whose offered message is empty.
        return offered.isValid() ? offered.toString() : label().text();
    }
    using ReadOnlyText::text;

private:
    const QLabel& label() const { return *static_cast<const QLabel*>(widget()); }
};

QAccessibleInterface* DescribeWindowPart(const QString&, QObject* object) {
    if (auto* form = qobject_cast<TForm*>(object)) return new AccessibleForm(form);
    auto* label = qobject_cast<QLabel*>(object);
    // Only a label of this object name is taken; for other labels null leaves the description to
    // Qt.
    if (label != nullptr && label->objectName() == QLatin1StringView(kMessageLabel)) return new AccessibleMessage(label);
    return nullptr;
}

}  // namespace

void InstallWindowAccessibility() { QAccessible::installFactory(DescribeWindowPart); }

void OfferMessageText(QMessageBox& box, const QString& message) {
    // Set before the event below, so that a reader that asks for the text on hearing it already
    // gets the whole message.
    box.setProperty(kMessage, message);
    auto* label = box.findChild<QLabel*>(kMessageLabel);
    // The label's text can then be selected neither by mouse nor by keyboard.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QAccessibleTextInsertEvent taken(label, 0, message);
    QAccessible::updateAccessibility(&taken);
}

}  // namespace kvur::forms
