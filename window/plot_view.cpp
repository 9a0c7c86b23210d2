// SPDX-License-Identifier: MIT
#include "window/plot_view.h"

#include "text/utf8.h"
#include "window/forms/colors.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <utility>

namespace kvur {
namespace {

// Paints a plot whose coordinates are fractions of the frame, scaled to the widget's current size.
// Each paint event builds a fresh Drawing: its constructor measures the font, sets the margins and
// fills the background, then Draw has the labels placed and paints from the note to the marks, so
// that later layers cover earlier ones. PlotView itself keeps only the plot; setPlot replaces it
// and schedules the next paint.
constexpr int kTick = static_cast<int>(answer::kPlotTickLength);
constexpr int kGap = static_cast<int>(answer::kPlotLabelGap);

// A ratio of exactly 3 still keeps the ink. The fallback is returned without a check of its own.
QColor LegibleOn(const QColor& ink, const QColor& background, const QColor& fallback) {
    return forms::ContrastRatio(ink, background) >= MinimumGraphicsContrast ? ink : fallback;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

int AlignmentOf(answer::PlotAnchor anchor) {
    switch (anchor) {
    case answer::PlotAnchor::Start: return Qt::AlignLeft | Qt::AlignVCenter;
    case answer::PlotAnchor::End: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignCenter;
    }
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
        // The left margin grows with the widest y label, the top one holds the note's line, and
        // the bottom one holds a tick and a line of labels. With y labels up to 30 px wide the
        // frame starts 30 + kTick + 2 * kGap from the widget's left edge. The last two offsets are
        // negative because adjusted adds them to the right and bottom edges.
        frame_ = widget.rect().adjusted(labelWidth + kTick + 2 * kGap, line + 2 * kGap, -3 * kGap,
                                        -(line + kTick + 2 * kGap));
        painter_.fillRect(widget.rect(), inks_.background);
        note_ = widget.rect().adjusted(kGap, kGap, -kGap, 0);
        note_.setHeight(line);
    }

    void Draw() {
        // In a widget smaller than its margins nothing is drawn beyond the background that the
        // constructor has filled.
        if (frame_.width() <= 0 || frame_.height() <= 0) return;
        // Has to come before DrawTicks and DrawMarks, which read labels_.
        labels_ = answer::PlaceLabels(plot_, {static_cast<double>(frame_.width()), static_cast<double>(frame_.height()),
                                              WidestCharacter(), static_cast<double>(metrics_.height())});
        DrawNote();
        DrawAxes();
        DrawTicks();
        DrawCurve();
        DrawMarks();
    }

private:
    // u runs rightwards and v upwards, while pixels count downwards, hence the subtraction. In a
    // frame with left 50, bottom 309 and a size of 400 x 300, the point (0.5, 0.25) lands at (250,
    // 234).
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
        // Only y is used here, so the 0 given for u has no effect; the vertical axis below does
        // the same with v.
        const qreal y = At({0, plot_.xAxisAt}).y();
        painter_.drawLine(QPointF(frame_.left(), y), QPointF(frame_.right(), y));
        // The horizontal axis is drawn for every plot, the vertical one only if yAxisAt holds a
        // value.
        if (plot_.yAxisAt) {
            const qreal x = At({*plot_.yAxisAt, 0}).x();
            painter_.drawLine(QPointF(x, frame_.top()), QPointF(x, frame_.bottom()));
        }
    }

    // The ticks along the bottom and the left edge, and the labels that
    // answer::PlaceLabels keeps.
    void DrawTicks() {
        painter_.setPen(QPen(inks_.text, 1));
        for (const answer::PlotTick& tick : plot_.xTicks) {
            const qreal x = At({tick.at, 0}).x();
            painter_.drawLine(QPointF(x, frame_.bottom()), QPointF(x, frame_.bottom() + kTick));
        }
        for (const answer::PlotTick& tick : plot_.yTicks) {
            const qreal y = At({0, tick.at}).y();
            painter_.drawLine(QPointF(frame_.left() - kTick, y), QPointF(frame_.left(), y));
        }
        // The loops above draw a line for each tick, whether or not its label is in this list.
        for (const answer::PlotLabel& label : labels_.ticks) DrawLabel(label);
    }

    void DrawCurve() {
        painter_.save();
        // Cuts off the parts of the curve that leave the unit square. The restore at the end lifts
        // the clip again, so that dots and labels drawn later may reach over the frame's edge.
        painter_.setClipRect(frame_);
        painter_.setPen(QPen(inks_.curve, 2));
        // Each piece gets a path of its own, so no line joins the end of one to the start of the
        // next.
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

    // A label's text at its anchor, vertically centred on it.
    void DrawLabel(const answer::PlotLabel& label) {
        const QString text = Text(label.text);
        const QPointF at = At(label.at);
        const qreal width = metrics_.horizontalAdvance(text);
        // For an anchor at x = 100 and a text 40 px wide, the left edge is 100 for Start, 80 for
        // Middle and 60 for End.
        const qreal left = label.anchor == answer::PlotAnchor::Start    ? at.x()
                           : label.anchor == answer::PlotAnchor::Middle ? at.x() - width / 2
                                                                        : at.x() - width;
        painter_.drawText(QRectF(left, at.y() - metrics_.height() / 2.0, width, metrics_.height()),
                          AlignmentOf(label.anchor), text);
    }

    // The roots' and the vertex's dots, and the labels kept for them.
    void DrawMarks() {
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(inks_.marks);
        for (const answer::PlotMark& mark : plot_.roots) DrawDot(mark.at);
        if (plot_.vertex) DrawDot(plot_.vertex->at);
        painter_.setBrush(Qt::NoBrush);
        // The dots are filled without an outline, but QPainter draws no text under Qt::NoPen, so a
        // pen has to be set again before the labels.
        painter_.setPen(inks_.marks);
        for (const answer::PlotLabel& label : labels_.marks) DrawLabel(label);
    }

    void DrawDot(const answer::PlotPoint& at) {
        painter_.drawEllipse(At(at), answer::kPlotMarkRadius, answer::kPlotMarkRadius);
    }

    // The widest a character of the labels is on average, so that no label
    // is wider than the room PlaceLabels gives it.
    double WidestCharacter() const {
        double widest = 0;
        const auto take = [&](const std::string& label) {
            // Counts characters, not bytes: a Cyrillic letter takes two bytes in UTF-8, and a byte
            // count would make the average too small.
            const std::size_t characters = Utf8CharacterCount(label);
            // An empty label would divide by zero. If there is no other label either, the result
            // stays 0.
            if (characters == 0) return;
            widest = std::max(widest, static_cast<double>(metrics_.horizontalAdvance(Text(label))) / static_cast<double>(characters));
        };
        for (const answer::PlotTick& tick : plot_.xTicks) take(tick.label);
        for (const answer::PlotTick& tick : plot_.yTicks) take(tick.label);
        for (const answer::PlotMark& mark : plot_.roots) take(mark.label);
        if (plot_.vertex) take(plot_.vertex->label);
        // Labels of 4 characters in 30 px and 2 characters in 18 px average 7.5 and 9, so 9 is
        // returned, and the first label is allowed 36 px.
        return widest;
    }

    QPainter painter_;
    // Only a reference: the plot has to outlive the Drawing, which lasts for a single paintEvent.
    const answer::Plot& plot_;
    PlotInks inks_;
    QFontMetrics metrics_;
    QRect frame_, note_;
    answer::PlotLabels labels_;
};

}  // namespace

PlotInks PlotInksOf(const QPalette& palette) {
    const QColor background = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    // The order follows PlotInks' fields. All four are QColor, so a swap would still compile.
    return {background, text, LegibleOn(palette.color(QPalette::Highlight), background, text),
            LegibleOn(palette.color(QPalette::Link), background, text)};
}

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("График"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PlotView::setPlot(answer::Plot plot) {
    plot_ = std::move(plot);
    // Reads from plot_, as the parameter has just been moved from.
    setAccessibleDescription(QString::fromStdString(plot_.description));
    update();
}

// The temporary ends with this statement, and its QPainter with it, before paintEvent returns.
void PlotView::paintEvent(QPaintEvent*) { Drawing(*this, plot_).Draw(); }

}  // namespace kvur
