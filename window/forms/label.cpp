// SPDX-License-Identifier: MIT
#include "window/forms/label.h"

#include "window/forms/accessible_label.h"
#include "window/forms/elided_text.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace kvur::forms {

TLabel::TLabel(QWidget* parent)
    : QWidget(parent), textColor_(palette().color(QPalette::WindowText)) {
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::setCaption(const QString& caption) {
    // An equal caption returns here, so it costs no measuring or repaint and sends no
    // notification.
    if (caption == caption_) return;
    caption_ = caption;
    drawn_ = ElidedInMiddle(caption, MaxDrawnCaptionCharacters);
    fitToCaption();
    update();
    // Sent last, so that whoever is notified finds the new text, edges and size in place.
    NotifyCaptionChanged(*this);
}

void TLabel::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

// Keeps the ascent and edges that paintEvent draws with, so it must run again whenever drawn_ or
// the font changes.
void TLabel::fitToCaption() {
    line_ = WindowsLineMetrics(font());
    LineLayout layout = LayOutLine(font(), drawn_);
    edges_ = std::move(layout.edges);
    resize(drawn_.isEmpty() ? TextWidth(font(), QStringLiteral(" ")) : layout.width, line_.Height());
}

// Each character at its own whole-pixel place, so that the text covers the
// width it was measured to. Only the characters near the part to be
// painted are drawn: a glyph may reach a little past its advance, never by
// more than the font's size.
void TLabel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(textColor_);
    const int reach = font().pixelSize();
    const qsizetype count = drawn_.size();
    const auto end = edges_.begin() + count;
    const auto after = std::upper_bound(edges_.begin(), end, event->rect().left() - reach);
    // The last unit starting at or before the left limit; with no text the result would be -1,
    // hence the floor of 0.
    qsizetype i = std::max<qsizetype>(after - edges_.begin() - 1, 0);
    // Both halves of a surrogate pair share one edge, so the search lands on the second: with
    // edges 0, 10, 10, 20 and a limit of 12, unit 2 steps back to 1.
    if (i > 0 && CharacterLength(drawn_, i - 1) == 2) --i;
    const int right = event->rect().right() + reach;
    const auto edge = [this](qsizetype unit) { return edges_[static_cast<std::size_t>(unit)]; };
    for (qsizetype length = 1; i < count && edge(i) <= right; i += length) {
        length = CharacterLength(drawn_, i);
        painter.drawText(QPoint(edge(i), line_.ascent), drawn_.mid(i, length));
    }
}

void TLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) fitToCaption();
    QWidget::changeEvent(event);
}

void TLabel::contextMenuEvent(QContextMenuEvent* event) {
    if (!copyOffered_) {
        // QWidget's handler ignores the event, which lets it go on to the parent widget.
        QWidget::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    // Reads caption_ when the item is chosen, not when the menu opens.
    QAction* copy = menu.addAction(QStringLiteral("Копировать"), this,
                                   [this] { QGuiApplication::clipboard()->setText(caption_); });
    copy->setEnabled(!caption_.isEmpty());
    // The menu does not take ownership, so these actions outlive it and can be offered again.
    for (QAction* action : offeredActions_) menu.addAction(action);
    menu.exec(event->globalPos());
}

}  // namespace kvur::forms
