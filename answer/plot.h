// SPDX-License-Identifier: MIT
#pragma once
// The picture of y = a·x² + b·x + c that the window and the page both draw:
// the ranges, the axes, the ticks with their labels, the curve and the marks
// of the roots and the vertex. Pure, no state, no Qt. Every place is in the
// plot's own unit square, u from the left edge (0) to the right (1), v from
// the bottom (0) to the top (1), so a face only scales it to its pixels and
// never does arithmetic on the numbers, which may be anywhere from 1e-300 to
// 1e300: no place, range or label is ever infinite or NaN.
//   (1, 5, 6), roots -3 and -2, vertex (-2.5; -0.25)
//     → x from -3.25 to -1.75, ticks "-3.2" "-3" … "-1.8", the marks
//       "x₁ = -3" at u 1/6, "x₂ = -2" at u 5/6, the vertex on the curve
//   (1, 2, 5), no real root → the parabola above the x axis alone, note
//       "Действительных корней нет: парабола не пересекает ось x"
//   (0, 2, 6) → the line through "x = -3";  (0, 0, 1) → y = 1, note
//       "Решений нет: прямая y = c не пересекает ось x"
// The y range always holds y = 0, so the x axis is always drawn.
#include <optional>
#include <string>
#include <vector>

#include "evaluation/discriminant.h"
#include "evaluation/roots.h"

namespace kvur::answer {

struct PlotPoint {
    double u = 0;
    double v = 0;
};

struct PlotTick {
    double at = 0;      // u for the x ticks, v for the y ticks
    std::string label;  // the tick's value in the program's number format
};

struct PlotMark {
    PlotPoint at;
    std::string label;  // "x₁ = -3", "x = -0.1", "(-2.5; -0.25)"
};

struct Plot {
    double xFrom = 0, xTo = 0;  // the x range, xFrom < xTo
    double yFrom = 0, yTo = 0;  // the y range, yFrom < yTo
    std::vector<PlotTick> xTicks, yTicks;  // 3 to 9 round numbers, 1, 2 or 5 times a power of ten apart
    double xAxisAt = 0;                    // v of y = 0 (always within the range)
    std::optional<double> yAxisAt;         // u of x = 0, when x = 0 is within the range
    // The curve as polylines from left to right; where y cannot be computed
    // in doubles (it overflows) a line ends and the next begins.
    std::vector<std::vector<PlotPoint>> curve;
    std::vector<PlotMark> roots;    // the real roots, on the x axis
    std::optional<PlotMark> vertex;  // a ≠ 0 and the vertex within the doubles
    bool upwards = true;             // a > 0: the curve turns up from the vertex, whose label goes below it
    std::string note;                // "" or what the picture cannot show (examples above)
    // What a screen reader is told of the picture: its marks and note,
    // "График: x₁ = -3, x₂ = -2, вершина (-2.5; -0.25)".
    std::string description;
};

// How many points the curve is sampled at.
inline constexpr int kPlotSamples = 241;

// The roots and vertex as FindRoots and FindVertex give them for these
// coefficients; separator for the labels.
Plot DescribePlot(const Coefficients& coefficients, const Roots& roots, const Vertex& vertex, char separator);

// The labels' placement, the one rule both faces draw by. The measures the
// faces draw with, in their pixels:
inline constexpr double kPlotMarkRadius = 4;  // a root's or the vertex's dot
inline constexpr double kPlotTickLength = 5;  // a tick, out of the frame
inline constexpr double kPlotLabelGap = 4;    // a label and what it names; x tick labels keep two apart

// Where a face draws the plot: its frame (the unit square) and its font, in
// its pixels. A label is taken as its characters times characterWidth
// wide, so a face gives at least its labels' widest average (the window
// measures them; the page's font is fixed).
struct PlotRoom {
    double width = 0, height = 0;  // the frame's
    double characterWidth = 0;
    double lineHeight = 0;
};

// Which end of its text a label's place is.
enum class PlotAnchor { Start, Middle, End };

struct PlotBox {
    double left = 0, bottom = 0, right = 0, top = 0;
};

struct PlotLabel {
    PlotPoint at;  // u of the text's start, middle or end (anchor), v of its line's middle
    PlotAnchor anchor = PlotAnchor::Middle;
    std::string text;
    PlotBox box;  // the room it was given, characters × characterWidth by lineHeight
};

// The labels a face draws, every other one left out; none overlaps another
// or a mark's dot:
// - the x ticks' below the frame (v < 0), centred under the tick but
//   within the frame's width, each left out that comes closer than two
//   gaps to the one before; the y ticks' left of it (u < 0), ending a gap
//   from the tick, centred on it but within the frame's height, each left
//   out that comes closer than a gap to the one below;
// - the roots' and the vertex's within the frame (0 ≤ u, v ≤ 1), moved in
//   where they would cross its edge (a label moved in across is anchored
//   at that edge, its start at u 0 or its end at u 1): a root's above the
//   x axis, over one root, ending left of the smaller of two and starting
//   right of the larger; the vertex's below it where the parabola opens upwards, else
//   above; where that overlaps a label placed before (the roots first) or
//   a dot, the next place that does not (below the axis, the other side,
//   beside the vertex), and none where no place is free.
//   (1, 5, 6) in 452 × 288, 7 × 14 → "x₁ = -3" ending 8 px left of its dot
//     at u 1/6, "x₂ = -2" starting 8 px right of u 5/6, the vertex's below
//     it; x tick labels "-3.2" "-3" … "-1.8", all eight kept
struct PlotLabels {
    std::vector<PlotLabel> ticks;  // in the text's ink
    std::vector<PlotLabel> marks;  // in the marks' ink
};
PlotLabels PlaceLabels(const Plot& plot, const PlotRoom& room);

}  // namespace kvur::answer
