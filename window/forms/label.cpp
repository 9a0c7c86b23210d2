#include "window/forms/label.h"

#include "window/forms/accessible_label.h"
#include "window/forms/elide.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>

namespace kvur::forms {

TLabel::TLabel(QWidget* parent)
    : QWidget(parent), textColor_(palette().color(QPalette::WindowText)) {
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    drawn_ = QString::fromStdString(ElideMiddle(caption.toStdString(), MaxDrawnCaptionCharacters));
    AdjustSize();
    update();
    NotifyCaptionChanged(*this);
}

void TLabel::SetTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void TLabel::AdjustSize() {
    line_ = WindowsLineMetrics(font());
    const QString measured = drawn_.isEmpty() ? QStringLiteral(" ") : drawn_;
    resize(TextWidth(font(), measured), line_.Height());
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(textColor_);
    painter.drawText(QPoint(0, line_.ascent), drawn_);
}

void TLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) AdjustSize();
    QWidget::changeEvent(event);
}

void TLabel::contextMenuEvent(QContextMenuEvent* event) {
    if (!copyOffered_) {
        QWidget::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Копировать"), this,
                                   [this] { QGuiApplication::clipboard()->setText(caption_); });
    copy->setEnabled(!caption_.isEmpty());
    menu.exec(event->globalPos());
}

}  // namespace kvur::forms
