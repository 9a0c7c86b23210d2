// SPDX-License-Identifier: MIT
#include "answer/plot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "evaluation/format_number.h"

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

// The y range: every sample, y = 0 and the vertex, and a tenth more above
// and below.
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
    return Around(center, half * 1.1);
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

}  // namespace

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
        plot.vertex = PlotMark{{x.PlaceOf(vertex.x), y.PlaceOf(vertex.y)},
                               "(" + FormatNumber(vertex.x, separator) + "; " + FormatNumber(vertex.y, separator) + ")"};
    }
    plot.upwards = coefficients.a > 0;
    plot.note = Note(coefficients, roots);
    plot.description = Description(plot);
    return plot;
}

}  // namespace kvur::answer
