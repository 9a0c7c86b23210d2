// SPDX-License-Identifier: MIT
#include "window/forms/form_reader.h"

#include "window/forms/button.h"
#include "window/forms/colors.h"
#include "window/forms/edit.h"
#include "window/forms/failure_frame.h"
#include "window/forms/fonts.h"
#include "window/forms/form.h"
#include "window/forms/form_errors.h"
#include "window/forms/label.h"
#include "window/forms/text_metrics.h"

#include <QApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <map>

namespace kvur::forms {
namespace {

[[noreturn]] void FailProperty(const QString& object, const QString& property) {
    FailReading(object + u'.' + property, QStringLiteral("Invalid property value"));
}

FormColor NamedColor(const QString& name, const QWidget& widget, const QString& object, const QString& property) {
    const std::optional<FormColor> color = ColorFromName(name, widget.palette());
    if (!color) FailProperty(object, property);
    return *color;
}

void ScaleToScreen(FormDescription& form, int pixelsPerInch) {
    form.font.height = FontHeightAtResolution(form.font.height, pixelsPerInch, form.pixelsPerInch);
    const int textHeight = WindowsLineMetrics(FontFromDescription(form.font)).Height();
    if (textHeight == form.textHeight) return;
    for (ControlDescription& control : form.controls) {
        control.bounds = ScaleBounds(control.bounds, textHeight, form.textHeight);
        control.font.height = ScaleFontHeight(control.font.height, pixelsPerInch, textHeight, form.textHeight);
    }
}

// Where another font stands in for the one the form was made with, a
// caption may be wider than its button: it is then drawn smaller, so that
// none of it is cut off at the button's edges. With the form's own font it
// fits, and nothing changes.
void FitCaption(TButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    const QRect inside = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const int margin = button.style()->pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
    button.setFont(FontToFit(button.font(), button.text(), inside.size() - QSize(margin, 0)));
}

// Where another font stands in, a label's caption may also be wider than
// the form leaves it: up to the nearest other control on its right that
// shares its rows. The caption is then drawn smaller, so that the label
// never reaches under that control (Qt without any font draws each
// character as a box a whole font size wide). Labels may lie over labels.
void FitCaption(TLabel& label) {
    int room = QWIDGETSIZE_MAX;
    for (const QWidget* other : label.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool sharesRows = other->y() < label.y() + label.height() && label.y() < other->y() + other->height();
        if (qobject_cast<const TLabel*>(other) == nullptr && other->x() >= label.x() && sharesRows) {
            room = std::min(room, other->x() - label.x());
        }
    }
    // Measured as the label measures itself, at each smaller size in turn.
    QFont font = label.font();
    while (label.width() > room && font.pixelSize() > 1) {
        font.setPixelSize(font.pixelSize() - 1);
        label.setFont(font);
    }
}

QWidget* NewControl(const ControlDescription& description, QWidget* parent) {
    if (description.className == u"TLabel") return new TLabel(parent);
    if (description.className == u"TEdit") return new TEdit(parent);
    if (description.className == u"TButton") return new TButton(parent);
    FailReading(description.name, QStringLiteral("Class %1 not found").arg(description.className));
}

// The font comes first, so that no text is measured in any other. A label's
// text is drawn on `formColor`.
QWidget* CreateControl(const ControlDescription& description, const FontDescription& font,
                       const FormColor& formColor, QWidget* parent) {
    QWidget* control = NewControl(description, parent);
    control->setObjectName(description.name);
    control->setFont(FontFromDescription(font));
    const Bounds& b = description.bounds;
    control->setGeometry(b.left, b.top, b.width, b.height);
    if (auto* label = qobject_cast<TLabel*>(control)) {
        const FormColor text = NamedColor(font.color, *label, description.name, QStringLiteral("Font.Color"));
        label->setTextColor(LegibleTextColor(text, formColor));
        label->setCaption(description.caption);
    } else if (auto* edit = qobject_cast<TEdit*>(control)) {
        edit->setText(description.text);
    } else if (auto* button = qobject_cast<TButton*>(control)) {
        button->setText(description.caption);
        FitCaption(*button);
    }
    return control;
}

void BindField(TForm& form, const QString& name, QWidget* control) {
    const QMetaObject* formClass = form.metaObject();
    const int index = formClass->indexOfProperty(name.toLatin1().constData());
    if (index < 0) return;  // a control that no field names
    const QMetaProperty field = formClass->property(index);
    const QMetaObject* fieldClass = field.metaType().metaObject();
    if (fieldClass == nullptr || !control->metaObject()->inherits(fieldClass) ||
        !field.write(&form, QVariant::fromValue(control))) {
        FailReading(name, QStringLiteral("Field %1 of %2 is not a %3")
                              .arg(name, QString::fromLatin1(formClass->className()),
                                   QString::fromLatin1(control->metaObject()->className())));
    }
}

// Whether a modal window other than `window` is up. Qt's modality keeps
// the mouse and the keys from a blocked window, but a screen reader
// presses a button by its action, which comes through all the same.
bool BlockedByModal(const QWidget& window) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != &window;
}

void BindOnClick(TForm& form, const ControlDescription& description, QWidget* control) {
    auto* button = qobject_cast<QAbstractButton*>(control);
    const int index = form.metaObject()->indexOfMethod((description.onClick.toLatin1() + "(QObject*)").constData());
    if (button == nullptr || index < 0) FailProperty(description.name, QStringLiteral("OnClick"));
    const QMetaMethod handler = form.metaObject()->method(index);
    QObject::connect(button, &QAbstractButton::clicked, &form,
                     [&form, handler, button] {
                         if (BlockedByModal(form)) return;
                         RunInFailureFrame([&] { handler.invoke(&form, Qt::DirectConnection, Q_ARG(QObject*, button)); });
                     });
}

// Tab and Backtab go from control to control in tab order.
void ChainInTabOrder(const std::map<int, QWidget*>& byTabOrder) {
    QWidget* previous = nullptr;
    for (const auto& [order, control] : byTabOrder) {
        if (previous != nullptr) QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

// The first control in tab order takes the focus when the window first
// becomes active.
void FocusFirstInTabOrder(const std::map<int, QWidget*>& byTabOrder) {
    if (!byTabOrder.empty()) byTabOrder.begin()->second->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void ReadForm(TForm& form, FormDescription description, int pixelsPerInch) {
    form.setWindowTitle(description.caption);
    const FormColor formColor = NamedColor(description.color, form, description.name, QStringLiteral("Color"));
    form.setColor(formColor.color);
    form.setOuterBounds(description.bounds);
    ScaleToScreen(description, pixelsPerInch);

    std::map<int, QWidget*> byTabOrder;
    std::vector<TLabel*> labels;
    std::vector<TEdit*> edits;
    for (const ControlDescription& control : description.controls) {
        const FontDescription& font = control.parentFont ? description.font : control.font;
        QWidget* widget = CreateControl(control, font, formColor, form.client());
        BindField(form, control.name, widget);
        if (!control.onClick.isEmpty()) BindOnClick(form, control, widget);
        if (control.tabOrder) byTabOrder.emplace(*control.tabOrder, widget);
        if (auto* label = qobject_cast<TLabel*>(widget)) labels.push_back(label);
        if (auto* edit = qobject_cast<TEdit*>(widget)) edits.push_back(edit);
        form.addControl(widget);
    }
    ChainInTabOrder(byTabOrder);
    FocusFirstInTabOrder(byTabOrder);
    // Lowered from the last to the first, so that a later label still lies
    // over an earlier one.
    std::for_each(labels.rbegin(), labels.rend(), [](TLabel* label) { label->lower(); });
    for (TLabel* label : labels) label->fitToCaption();
    for (TEdit* edit : edits) edit->fitHeightToFont();
    for (TLabel* label : labels) FitCaption(*label);
}

}  // namespace kvur::forms
