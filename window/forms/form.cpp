// SPDX-License-Identifier: MIT
#include "window/forms/form.h"

#include "window/forms/application.h"
#include "window/forms/form_description.h"
#include "window/forms/form_reader.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>


namespace kvur::forms {

TForm::TForm() {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // The client area is painted by paintEvent, in the form's colour, and
    // the surface above it lets that colour show through.
    viewport()->setAutoFillBackground(false);
    setWidget(new QWidget);
    widget()->setAutoFillBackground(false);
    widget()->resize(0, 0);
}

void TForm::readDescription() {
    ReadForm(*this, FindFormDescription(QString::fromLatin1(metaObject()->className())), FormResolution(*screen()));
}

void TForm::setColor(const QColor& color) {
    color_ = color;
    viewport()->update();
}

void TForm::setOuterBounds(Bounds bounds) {
    outerSize_ = QSize(bounds.width, bounds.height);
    fittedToFrame_ = false;
    move(bounds.left, bounds.top);  // a top-level window's position is its frame's
    resize(outerSize_);
}

void TForm::addControl(QWidget* control) {
    control->installEventFilter(this);
    updateScrollRange();
}

void TForm::paintEvent(QPaintEvent* event) {
    QPainter(viewport()).fillRect(event->rect(), color_);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            updateScrollRange();
            break;
        case QEvent::FocusIn:
            scrollIntoViewOnFocus(static_cast<QWidget*>(watched), static_cast<const QFocusEvent&>(*event));
            break;
        case QEvent::MouseButtonRelease:
            if (watched == scrollAfterRelease_) scrollIntoViewAfterRelease(scrollAfterRelease_);
            break;
        default:
            break;
    }
    return QScrollArea::eventFilter(watched, event);
}

bool TForm::event(QEvent* event) {
    const bool result = QScrollArea::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        fitOuterSizeToFrame();
    }
    return result;
}

void TForm::updateScrollRange() {
    QSize extent;
    for (const QWidget* control : client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden()) continue;
        extent = extent.expandedTo(QSize(control->geometry().right() + 1, control->geometry().bottom() + 1));
    }
    client()->resize(extent);
}

// QScrollArea itself scrolls only for Tab and Backtab.
void TForm::scrollIntoViewOnFocus(QWidget* control, const QFocusEvent& event) {
    if (event.reason() == Qt::MouseFocusReason && QGuiApplication::mouseButtons() != Qt::NoButton) {
        scrollAfterRelease_ = control;
        return;
    }
    ensureWidgetVisible(control);
}

// The release is still to be handled at the place where the press was.
void TForm::scrollIntoViewAfterRelease(QWidget* control) {
    scrollAfterRelease_ = nullptr;
    QMetaObject::invokeMethod(
        this, [this, control = QPointer<QWidget>(control)] {
            if (control != nullptr && control->hasFocus()) ensureWidgetVisible(control);
        },
        Qt::QueuedConnection);
}

// The window manager tells the frame's size only once the window is shown,
// so the client area is fitted on the first show, move or resize that knows it.
void TForm::fitOuterSizeToFrame() {
    if (fittedToFrame_ || !isVisible() || windowHandle() == nullptr) return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull()) return;
    fittedToFrame_ = true;
    resize(outerSize_.shrunkBy(frame));
}

}  // namespace kvur::forms
