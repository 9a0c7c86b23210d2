#include "window/forms/form.h"

#include "window/forms/form_description.h"
#include "window/forms/form_reader.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <cmath>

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

void TForm::ReadDescription() {
    const int pixelsPerInch = static_cast<int>(std::lround(screen()->logicalDotsPerInchY()));
    ReadForm(*this, FindFormDescription(QString::fromLatin1(metaObject()->className())), pixelsPerInch);
}

void TForm::SetColor(const QColor& color) {
    color_ = color;
    viewport()->update();
}

void TForm::SetOuterBounds(Bounds bounds) {
    outerSize_ = QSize(bounds.width, bounds.height);
    fittedToFrame_ = false;
    move(bounds.left, bounds.top);  // a top-level window's position is its frame's
    resize(outerSize_);
}

void TForm::AddControl(QWidget* control) {
    control->installEventFilter(this);
    UpdateScrollRange();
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
            UpdateScrollRange();
            break;
        default:
            break;
    }
    return QScrollArea::eventFilter(watched, event);
}

bool TForm::event(QEvent* event) {
    const bool result = QScrollArea::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        FitOuterSizeToFrame();
    }
    return result;
}

void TForm::UpdateScrollRange() {
    QSize extent;
    for (const QWidget* control : Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden()) continue;
        extent = extent.expandedTo(QSize(control->geometry().right() + 1, control->geometry().bottom() + 1));
    }
    Client()->resize(extent);
}

// The window manager tells the frame's size only once the window is shown,
// so the client area is fitted on the first show, move or resize that knows it.
void TForm::FitOuterSizeToFrame() {
    if (fittedToFrame_ || !isVisible() || windowHandle() == nullptr) return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull()) return;
    fittedToFrame_ = true;
    resize(outerSize_.shrunkBy(frame));
}

}  // namespace kvur::forms
