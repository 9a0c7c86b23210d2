// SPDX-License-Identifier: MIT
#include "answer/plot.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

#include "evaluation/format_number.h"
#include "text/utf8.h"

namespace kvur::answer {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
// Below this the range's steps would be subnormal; a range is never narrower.
constexpr double kNarrowest = 1e-300;
// A range is never narrower than this part of its distance from 0, so that
// its ticks differ within the 15 digits of their labels.
constexpr double kNarrowestPart = 1e-12;

double Clamped(double value) { return std::clamp(value, -kLargest, kLargest); }

struct Range {
    double from = 0, to = 0;

    // Where value lies, 0 at from and 1 at to; halved first, so that a range
    // of almost the whole doubles does not overflow.
    double PlaceOf(double value) const { return (value / 2 - from / 2) / (to / 2 - from / 2); }
    double At(double place) const { return from * (1 - place) + to * place; }
    bool Holds(double value) const { return from <= value && value <= to; }
    void Take(double value) {
        from = std::min(from, value);
        to = std::max(to, value);
    }
};

Range Around(double center, double half) { return {Clamped(center - half), Clamped(center + half)}; }

// The real roots: Two gives both, One and Linear one, the rest none.
std::vector<double> RealRoots(const Roots& roots) {
    if (roots.overflow) return {};
    switch (roots.kind) {
        case RootKind::Two: return {roots.x[0], roots.x[1]};
        case RootKind::One:
        case RootKind::Linear: return {roots.x[0]};
        default: return {};
    }
}

bool HasVertex(const Coefficients& k, const Vertex& vertex) { return k.a != 0 && !vertex.overflow; }

// The x range: centred on the vertex, 1.5 times as wide as the roots lie
// apart from it (where y = 0 of a parabola, or as far as y = 2·vertex.y on
// one with no real root), the line's root at its middle; a double root, or
// roots too close to tell apart, half as far as the vertex from 0.
Range XRange(const Coefficients& k, const Roots& roots, const Vertex& vertex) {
    const std::vector<double> real = RealRoots(roots);
    double center = 0;
    double half = 1;
    if (HasVertex(k, vertex)) {
        center = vertex.x;
        const double reach = std::min(std::sqrt(std::fabs(vertex.y)) / std::sqrt(std::fabs(k.a)), kLargest);
        half = reach > std::fabs(center) * 1e-9 ? 1.5 * reach : std::fabs(center) / 2;
    } else if (!real.empty()) {
        center = real.size() == 2 ? real[0] / 2 + real[1] / 2 : real[0];
        half = std::fabs(center) / 2;
    }
    if (half == 0) half = 1;
    half = std::max({half, std::fabs(center) * kNarrowestPart, kNarrowest});
    Range range = Around(center, half);
    for (double x : real) range.Take(x);
    if (HasVertex(k, vertex)) range.Take(vertex.x);
    return range;
}

// y in doubles, as a picture needs it; nullopt where it overflows. Around
// the vertex as a·(x - vertex.x)² + vertex.y, which keeps what the plain
// form's terms cancel: (x - 1e20)² - 1e24 near x = 1e20 ± 1e12, where
// x² - 2e20·x + c in doubles has nothing left of the 1e24.
std::optional<double> CurveAt(const Coefficients& k, const Vertex& vertex, double x) {
    double y = 0;
    if (HasVertex(k, vertex)) {
        const double from = x - vertex.x;
        y = k.a * from * from + vertex.y;
    } else {
        y = (k.a * x + k.b) * x + k.c;
    }
    if (!std::isfinite(y)) return std::nullopt;
    return y;
}

std::vector<std::optional<double>> Sample(const Coefficients& k, const Vertex& vertex, const Range& x) {
    std::vector<std::optional<double>> ys;
    ys.reserve(kPlotSamples);
    for (int i = 0; i < kPlotSamples; ++i) {
        ys.push_back(CurveAt(k, vertex, x.At(static_cast<double>(i) / (kPlotSamples - 1))));
    }
    return ys;
}

// The y range: every sample, y = 0 and the vertex, and a tenth of its half
// more above and below; four tenths beyond a vertex at its edge (a
// parabola's turn below y = 0 opening upwards, or above it opening
// downwards), where the vertex's label goes, so that the label finds room
// between the vertex and the frame (at 0.16 of the height, some 25 pixels
// of the window's smallest plot).
Range YRange(const std::vector<std::optional<double>>& ys, const Coefficients& k, const Vertex& vertex) {
    Range range{0, 0};
    for (const std::optional<double>& y : ys) {
        if (y) range.Take(*y);
    }
    if (HasVertex(k, vertex)) range.Take(vertex.y);
    const double center = range.from / 2 + range.to / 2;
    double half = range.to / 2 - range.from / 2;
    if (half == 0) half = std::max(std::fabs(center), 1.0);
    half = std::max({half, std::fabs(center) * kNarrowestPart, kNarrowest});
    double below = 1.1, above = 1.1;
    if (HasVertex(k, vertex)) {
        if (k.a > 0 && vertex.y == range.from) below = 1.4;
        if (k.a < 0 && vertex.y == range.to) above = 1.4;
    }
    return {Clamped(center - half * below), Clamped(center + half * above)};
}

// 1, 2 or 5 times a power of ten, the smallest not below an eighth of the
// range, so at most 2.5 eighths: three to nine ticks.
double TickStep(const Range& range) {
    const double wanted = (range.to / 2 - range.from / 2) / 4;
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= wanted) return factor * power;
    }
    return 10 * power;
}

// The multiples of the step within the range. Each value is k·step, not a
// sum of steps, so its label is the round number to 15 digits.
std::vector<PlotTick> Ticks(const Range& range, char separator) {
    const double step = TickStep(range);
    std::vector<PlotTick> ticks;
    for (double k = std::ceil(range.from / step); k * step <= range.to; ++k) {
        const double value = k * step;
        ticks.push_back({std::clamp(range.PlaceOf(value), 0.0, 1.0), FormatNumber(value, separator)});
    }
    return ticks;
}

std::vector<std::vector<PlotPoint>> Curve(const std::vector<std::optional<double>>& ys, const Range& y) {
    std::vector<std::vector<PlotPoint>> lines(1);
    for (int i = 0; i < kPlotSamples; ++i) {
        const std::optional<double>& sample = ys[static_cast<std::size_t>(i)];
        if (!sample) {
            if (!lines.back().empty()) lines.emplace_back();
            continue;
        }
        lines.back().push_back({static_cast<double>(i) / (kPlotSamples - 1), y.PlaceOf(*sample)});
    }
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

std::vector<PlotMark> RootMarks(const Roots& roots, const Range& x, double axis, char separator) {
    const std::vector<double> real = RealRoots(roots);
    std::vector<PlotMark> marks;
    for (std::size_t i = 0; i < real.size(); ++i) {
        const std::string name = real.size() == 2 ? (i == 0 ? "x₁" : "x₂") : "x";
        marks.push_back({{x.PlaceOf(real[i]), axis}, name + " = " + FormatNumber(real[i], separator)});
    }
    return marks;
}

std::string Note(const Coefficients& k, const Roots& roots) {
    const bool line = k.a == 0;
    if (roots.overflow) {
        return line ? "Корень вне чисел double: показана только прямая"
                    : "Корни вне чисел double: показана только парабола";
    }
    switch (roots.kind) {
        case RootKind::Complex: return "Действительных корней нет: парабола не пересекает ось x";
        case RootKind::None: return "Решений нет: прямая y = c не пересекает ось x";
        case RootKind::All: return "Любое x — корень: прямая y = 0 совпадает с осью x";
        default: return "";
    }
}

std::string Description(const Plot& plot) {
    std::string text = "График: ";
    std::string_view comma;
    const auto add = [&](std::string_view part) {
        text.append(comma).append(part);
        comma = ", ";
    };
    for (const PlotMark& mark : plot.roots) add(mark.label);
    if (plot.vertex) add("вершина " + plot.vertex->label);
    if (!plot.note.empty()) add(plot.note);
    return text;
}

bool Overlap(const PlotBox& a, const PlotBox& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// Where a label goes from what it names, in pixels: its anchor's offset
// and which end of it the anchor is.
struct Offset {
    double across = 0, up = 0;
    PlotAnchor anchor = PlotAnchor::Middle;
};

// The labels' boxes in the unit square of a room.
class Placing {
public:
    explicit Placing(const PlotRoom& room) : room_(room) {}

    double Across(double pixels) const { return pixels / room_.width; }
    double Up(double pixels) const { return pixels / room_.height; }
    double LineHeight() const { return room_.lineHeight; }

    // The label of `text` at `offset` from `point`.
    PlotLabel At(const PlotPoint& point, const Offset& offset, const std::string& text) const {
        const double width = Across(static_cast<double>(Utf8CharacterCount(text)) * room_.characterWidth);
        const double height = Up(room_.lineHeight);
        PlotLabel label{{point.u + Across(offset.across), point.v + Up(offset.up)}, offset.anchor, text, {}};
        const double left = label.anchor == PlotAnchor::Start    ? label.at.u
                            : label.anchor == PlotAnchor::Middle ? label.at.u - width / 2
                                                                 : label.at.u - width;
        label.box = {left, label.at.v - height / 2, left + width, label.at.v + height / 2};
        return label;
    }

    // Moved the least that puts it between `from` and `to` across (or up);
    // false where it is too wide (or high) for them. Moved in across, it is
    // anchored at the edge it meets, so that its text stands there however
    // much narrower than its room the face's font draws it.
    static bool KeepAcross(PlotLabel& label, double from, double to) {
        const double shift = label.box.left < from ? from - label.box.left : std::min(0.0, to - label.box.right);
        label.box.left += shift;
        label.box.right += shift;
        if (shift > 0) {
            label.anchor = PlotAnchor::Start;
            label.at.u = label.box.left;
        } else if (shift < 0) {
            label.anchor = PlotAnchor::End;
            label.at.u = label.box.right;
        }
        return label.box.right - label.box.left <= to - from;
    }
    static bool KeepUp(PlotLabel& label, double from, double to) {
        const double shift = label.box.bottom < from ? from - label.box.bottom : std::min(0.0, to - label.box.top);
        label.at.v += shift;
        label.box.bottom += shift;
        label.box.top += shift;
        return label.box.top - label.box.bottom <= to - from;
    }

private:
    const PlotRoom& room_;
};

std::vector<PlotLabel> XTickLabels(const Placing& placing, const std::vector<PlotTick>& ticks) {
    const Offset below{0, -(kPlotTickLength + kPlotLabelGap + placing.LineHeight() / 2), PlotAnchor::Middle};
    std::vector<PlotLabel> labels;
    for (const PlotTick& tick : ticks) {
        PlotLabel label = placing.At({tick.at, 0}, below, tick.label);
        if (!Placing::KeepAcross(label, 0, 1)) continue;
        if (!labels.empty() && label.box.left < labels.back().box.right + placing.Across(2 * kPlotLabelGap)) continue;
        labels.push_back(std::move(label));
    }
    return labels;
}

std::vector<PlotLabel> YTickLabels(const Placing& placing, const std::vector<PlotTick>& ticks) {
    const Offset left{-(kPlotTickLength + kPlotLabelGap), 0, PlotAnchor::End};
    std::vector<PlotLabel> labels;
    for (const PlotTick& tick : ticks) {
        PlotLabel label = placing.At({0, tick.at}, left, tick.label);
        if (!Placing::KeepUp(label, 0, 1)) continue;
        if (!labels.empty() && label.box.bottom < labels.back().box.top + placing.Up(kPlotLabelGap)) continue;
        labels.push_back(std::move(label));
    }
    return labels;
}

// The places a mark's label is tried at, in order: above, below or level
// with its dot, and which end of the label is nearest it.
enum class Side { Above, Below, Level };
struct Try {
    Side side;
    PlotAnchor anchor;
};

constexpr Try kOneRoot[] = {{Side::Above, PlotAnchor::Middle}, {Side::Above, PlotAnchor::Start},
                            {Side::Above, PlotAnchor::End},    {Side::Below, PlotAnchor::Middle},
                            {Side::Below, PlotAnchor::Start},  {Side::Below, PlotAnchor::End}};
constexpr Try kSmallerRoot[] = {{Side::Above, PlotAnchor::End},   {Side::Below, PlotAnchor::End},
                                {Side::Above, PlotAnchor::Start}, {Side::Below, PlotAnchor::Start},
                                {Side::Above, PlotAnchor::Middle}, {Side::Below, PlotAnchor::Middle}};
constexpr Try kLargerRoot[] = {{Side::Above, PlotAnchor::Start}, {Side::Below, PlotAnchor::Start},
                               {Side::Above, PlotAnchor::End},   {Side::Below, PlotAnchor::End},
                               {Side::Above, PlotAnchor::Middle}, {Side::Below, PlotAnchor::Middle}};
constexpr Try kVertexUp[] = {{Side::Below, PlotAnchor::Middle}, {Side::Level, PlotAnchor::End},
                             {Side::Level, PlotAnchor::Start},  {Side::Below, PlotAnchor::End},
                             {Side::Below, PlotAnchor::Start},  {Side::Above, PlotAnchor::Middle}};
constexpr Try kVertexDown[] = {{Side::Above, PlotAnchor::Middle}, {Side::Level, PlotAnchor::End},
                               {Side::Level, PlotAnchor::Start},  {Side::Above, PlotAnchor::End},
                               {Side::Above, PlotAnchor::Start},  {Side::Below, PlotAnchor::Middle}};

// A label clear of its dot: a gap beyond the dot's edge across, and a line's
// half more up or down.
Offset OffsetOf(const Try& place, double lineHeight) {
    const double reach = kPlotMarkRadius + kPlotLabelGap;
    const double across = place.anchor == PlotAnchor::Start ? reach : place.anchor == PlotAnchor::End ? -reach : 0;
    const double up = place.side == Side::Above   ? reach + lineHeight / 2
                      : place.side == Side::Below ? -(reach + lineHeight / 2)
                                                  : 0;
    return {across, up, place.anchor};
}

class MarkLabels {
public:
    MarkLabels(const Placing& placing, const Plot& plot) : placing_(placing) {
        for (const PlotMark& mark : plot.roots) TakeDot(mark.at);
        if (plot.vertex) TakeDot(plot.vertex->at);
    }

    // The first of the places that, moved within the frame, overlaps
    // nothing taken; none where each does.
    template <std::size_t count>
    void Place(const PlotMark& mark, const Try (&places)[count]) {
        for (const Try& place : places) {
            PlotLabel label = placing_.At(mark.at, OffsetOf(place, placing_.LineHeight()), mark.label);
            if (!Placing::KeepAcross(label, 0, 1) || !Placing::KeepUp(label, 0, 1)) continue;
            if (std::any_of(taken_.begin(), taken_.end(), [&](const PlotBox& box) { return Overlap(box, label.box); })) {
                continue;
            }
            taken_.push_back(label.box);
            labels_.push_back(std::move(label));
            return;
        }
    }

    std::vector<PlotLabel> Take() { return std::move(labels_); }

private:
    void TakeDot(const PlotPoint& at) {
        const double across = placing_.Across(kPlotMarkRadius);
        const double up = placing_.Up(kPlotMarkRadius);
        taken_.push_back({at.u - across, at.v - up, at.u + across, at.v + up});
    }

    const Placing& placing_;
    std::vector<PlotBox> taken_;
    std::vector<PlotLabel> labels_;
};

}  // namespace

PlotLabels PlaceLabels(const Plot& plot, const PlotRoom& room) {
    const Placing placing(room);
    PlotLabels labels;
    labels.ticks = XTickLabels(placing, plot.xTicks);
    std::vector<PlotLabel> y = YTickLabels(placing, plot.yTicks);
    labels.ticks.insert(labels.ticks.end(), std::make_move_iterator(y.begin()), std::make_move_iterator(y.end()));
    MarkLabels marks(placing, plot);
    for (std::size_t i = 0; i < plot.roots.size(); ++i) {
        if (plot.roots.size() == 1) {
            marks.Place(plot.roots[i], kOneRoot);
        } else {
            marks.Place(plot.roots[i], i == 0 ? kSmallerRoot : kLargerRoot);
        }
    }
    if (plot.vertex) marks.Place(*plot.vertex, plot.upwards ? kVertexUp : kVertexDown);
    labels.marks = marks.Take();
    return labels;
}

Plot DescribePlot(const Coefficients& coefficients, const Roots& roots, const Vertex& vertex, char separator) {
    const Range x = XRange(coefficients, roots, vertex);
    const std::vector<std::optional<double>> ys = Sample(coefficients, vertex, x);
    const Range y = YRange(ys, coefficients, vertex);
    Plot plot;
    plot.xFrom = x.from;
    plot.xTo = x.to;
    plot.yFrom = y.from;
    plot.yTo = y.to;
    plot.xTicks = Ticks(x, separator);
    plot.yTicks = Ticks(y, separator);
    plot.xAxisAt = y.PlaceOf(0);
    if (x.Holds(0)) plot.yAxisAt = x.PlaceOf(0);
    plot.curve = Curve(ys, y);
    plot.roots = RootMarks(roots, x, plot.xAxisAt, separator);
    if (HasVertex(coefficients, vertex)) {
        // Appended piece by piece: GCC 12 at -O3 takes "(" + a temporary
        // for an overlapping copy (-Wrestrict).
        std::string label = "(";
        label.append(FormatNumber(vertex.x, separator)).append("; ").append(FormatNumber(vertex.y, separator)).append(")");
        plot.vertex = PlotMark{{x.PlaceOf(vertex.x), y.PlaceOf(vertex.y)}, std::move(label)};
    }
    plot.upwards = coefficients.a > 0;
    plot.note = Note(coefficients, roots);
    plot.description = Description(plot);
    return plot;
}

}  // namespace kvur::answer
