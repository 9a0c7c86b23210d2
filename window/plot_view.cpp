// SPDX-License-Identifier: MIT
#include "window/plot_view.h"

#include "window/forms/colors.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <utility>

namespace kvur {
namespace {

constexpr int kTick = 5;
constexpr int kGap = 4;
constexpr qreal kMarkRadius = 4;

QColor LegibleOn(const QColor& ink, const QColor& background, const QColor& fallback) {
    return forms::ContrastRatio(ink, background) >= MinimumGraphicsContrast ? ink : fallback;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// `box` moved the least that puts it within `frame`.
QRect Within(QRect box, const QRect& frame) {
    box.moveLeft(std::clamp(box.left(), frame.left(), std::max(frame.left(), frame.right() - box.width())));
    box.moveTop(std::clamp(box.top(), frame.top(), std::max(frame.top(), frame.bottom() - box.height())));
    return box;
}

class Drawing {
public:
    Drawing(QWidget& widget, const answer::Plot& plot)
        : painter_(&widget), plot_(plot), inks_(PlotInksOf(widget.palette())), metrics_(widget.font()) {
        painter_.setRenderHint(QPainter::Antialiasing);
        int labelWidth = 0;
        for (const answer::PlotTick& tick : plot.yTicks) {
            labelWidth = std::max(labelWidth, metrics_.horizontalAdvance(Text(tick.label)));
        }
        const int line = metrics_.height();
        frame_ = widget.rect().adjusted(labelWidth + kTick + 2 * kGap, line + 2 * kGap, -3 * kGap,
                                        -(line + kTick + 2 * kGap));
        painter_.fillRect(widget.rect(), inks_.background);
        note_ = widget.rect().adjusted(kGap, kGap, -kGap, 0);
        note_.setHeight(line);
    }

    void Draw() {
        if (frame_.width() <= 0 || frame_.height() <= 0) return;
        DrawNote();
        DrawAxes();
        DrawTicks();
        DrawCurve();
        DrawRoots();
        DrawVertex();
    }

private:
    QPointF At(const answer::PlotPoint& point) const {
        return {frame_.left() + point.u * frame_.width(), frame_.bottom() - point.v * frame_.height()};
    }

    void DrawNote() {
        if (plot_.note.empty()) return;
        painter_.setPen(inks_.text);
        painter_.drawText(note_, Qt::AlignLeft | Qt::AlignVCenter,
                          metrics_.elidedText(Text(plot_.note), Qt::ElideRight, note_.width()));
    }

    void DrawAxes() {
        painter_.setPen(QPen(inks_.text, 1));
        painter_.drawRect(frame_);
        QColor axis = inks_.text;
        axis.setAlphaF(0.6f);
        painter_.setPen(QPen(axis, 1, Qt::DashLine));
        const qreal y = At({0, plot_.xAxisAt}).y();
        painter_.drawLine(QPointF(frame_.left(), y), QPointF(frame_.right(), y));
        if (plot_.yAxisAt) {
            const qreal x = At({*plot_.yAxisAt, 0}).x();
            painter_.drawLine(QPointF(x, frame_.top()), QPointF(x, frame_.bottom()));
        }
    }

    // Along the bottom and the left edge; a label that would overlap the one
    // drawn before it is left out, as are the last ones of a long range.
    void DrawTicks() {
        painter_.setPen(QPen(inks_.text, 1));
        int freeFrom = frame_.left() - frame_.width();
        for (const answer::PlotTick& tick : plot_.xTicks) {
            const qreal x = At({tick.at, 0}).x();
            painter_.drawLine(QPointF(x, frame_.bottom()), QPointF(x, frame_.bottom() + kTick));
            const QString label = Text(tick.label);
            QRect box(0, frame_.bottom() + kTick + kGap, metrics_.horizontalAdvance(label), metrics_.height());
            box.moveLeft(static_cast<int>(x) - box.width() / 2);
            if (box.left() < freeFrom) continue;
            painter_.drawText(box, Qt::AlignCenter, label);
            freeFrom = box.right() + 2 * kGap;
        }
        int freeBelow = frame_.bottom() + frame_.height();
        for (const answer::PlotTick& tick : plot_.yTicks) {
            const qreal y = At({0, tick.at}).y();
            painter_.drawLine(QPointF(frame_.left() - kTick, y), QPointF(frame_.left(), y));
            const QString label = Text(tick.label);
            QRect box(0, 0, frame_.left() - kTick - 2 * kGap, metrics_.height());
            box.moveLeft(kGap);
            box.moveTop(static_cast<int>(y) - box.height() / 2);
            if (box.bottom() > freeBelow) continue;
            painter_.drawText(box, Qt::AlignRight | Qt::AlignVCenter, label);
            freeBelow = box.top() - kGap;
        }
    }

    void DrawCurve() {
        painter_.save();
        painter_.setClipRect(frame_);
        painter_.setPen(QPen(inks_.curve, 2));
        for (const std::vector<answer::PlotPoint>& line : plot_.curve) {
            QPainterPath path;
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (i == 0) {
                    path.moveTo(At(line[i]));
                } else {
                    path.lineTo(At(line[i]));
                }
            }
            painter_.drawPath(path);
        }
        painter_.restore();
    }

    void DrawMark(const QPointF& at) {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(inks_.marks);
        painter_.drawEllipse(at, kMarkRadius, kMarkRadius);
        painter_.setBrush(Qt::NoBrush);
    }

    void DrawLabel(QRect box, const QString& label) {
        painter_.setPen(inks_.marks);
        painter_.drawText(Within(box, frame_), Qt::AlignCenter, label);
    }

    // Above the x axis: one root's label over it, the smaller of two ending
    // left of its mark and the larger starting right of its own.
    void DrawRoots() {
        const std::size_t count = plot_.roots.size();
        for (std::size_t i = 0; i < count; ++i) {
            const answer::PlotMark& mark = plot_.roots[i];
            const QPointF at = At(mark.at);
            DrawMark(at);
            const QString label = Text(mark.label);
            QRect box(0, 0, metrics_.horizontalAdvance(label), metrics_.height());
            box.moveBottom(static_cast<int>(at.y()) - kGap - static_cast<int>(kMarkRadius));
            const int x = static_cast<int>(at.x());
            if (count == 1) {
                box.moveLeft(x - box.width() / 2);
            } else if (i == 0) {
                box.moveRight(x - kGap - static_cast<int>(kMarkRadius));
            } else {
                box.moveLeft(x + kGap + static_cast<int>(kMarkRadius));
            }
            DrawLabel(box, label);
        }
    }

    // Below the vertex of a parabola that opens upwards, above the other's.
    void DrawVertex() {
        if (!plot_.vertex) return;
        const QPointF at = At(plot_.vertex->at);
        DrawMark(at);
        const QString label = Text(plot_.vertex->label);
        QRect box(0, 0, metrics_.horizontalAdvance(label), metrics_.height());
        box.moveLeft(static_cast<int>(at.x()) - box.width() / 2);
        const int y = static_cast<int>(at.y());
        const int reach = kGap + static_cast<int>(kMarkRadius);
        if (plot_.upwards) {
            box.moveTop(y + reach);
        } else {
            box.moveBottom(y - reach);
        }
        DrawLabel(box, label);
    }

    QPainter painter_;
    const answer::Plot& plot_;
    PlotInks inks_;
    QFontMetrics metrics_;
    QRect frame_, note_;
};

}  // namespace

PlotInks PlotInksOf(const QPalette& palette) {
    const QColor background = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    return {background, text, LegibleOn(palette.color(QPalette::Highlight), background, text),
            LegibleOn(palette.color(QPalette::Link), background, text)};
}

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("График"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PlotView::setPlot(answer::Plot plot) {
    plot_ = std::move(plot);
    setAccessibleDescription(QString::fromStdString(plot_.description));
    update();
}

void PlotView::paintEvent(QPaintEvent*) { Drawing(*this, plot_).Draw(); }

}  // namespace kvur
