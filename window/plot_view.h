// SPDX-License-Identifier: MIT
#pragma once
// PlotView: draws a plot description (answer/plot.h) with QPainter: the
// frame, the axes through 0, the ticks and their labels along the bottom and
// the left edge, the curve, the marks of the roots and the vertex with their
// labels, and the note above the frame. It only scales the description's
// unit square to its pixels.
//
// Its colours come from its palette, so it follows the desktop's light or
// dark scheme: the background is Base, the text, frame and axes Text, the
// curve Highlight and the marks Link, each of the last two replaced by Text
// where it would contrast less than 3:1 with Base (WCAG's rule for
// graphics), as some schemes' highlight does.
//
// Screen readers find it as "График", described by the plot's description
// (answer/plot.h).
#include "answer/plot.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace kvur {

struct PlotInks {
    QColor background, text, curve, marks;
};
PlotInks PlotInksOf(const QPalette& palette);

inline constexpr double MinimumGraphicsContrast = 3.0;

class PlotView : public QWidget {
    Q_OBJECT

public:
    explicit PlotView(QWidget* parent = nullptr);
    void setPlot(answer::Plot plot);
    const answer::Plot& plot() const { return plot_; }
    QSize sizeHint() const override { return {520, 340}; }
    QSize minimumSizeHint() const override { return {320, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    answer::Plot plot_;
};

}  // namespace kvur
