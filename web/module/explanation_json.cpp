// SPDX-License-Identifier: MIT
// The roots section's explanation as JSON (explanation_json.h).
#include "explanation_json.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "answer/json.h"
#include "module_interface.h"

namespace {

using kvur::answer::AppendJsonEscaped;
using kvur::answer::Plot;
using kvur::answer::PlotAnchor;
using kvur::answer::PlotLabel;
using kvur::answer::PlotLabels;
using kvur::answer::PlotPoint;
using kvur::answer::PlotTick;
using kvur::answer::TextSink;

// Adds the quotes here and escapes only what lies between them, so a caller passes raw text and
// writes no quotes of its own.
void AppendString(TextSink& out, std::string_view text) {
    out.Append('"');
    AppendJsonEscaped(out, text);
    out.Append('"');
}

// A place of the unit square as a whole number of kPlaceUnits.
//   0.25 → "2500"
void AppendPlace(TextSink& out, double place) {
    char digits[24];  // a long's digits and its sign
    // Rounds to the nearest unit, halves away from zero: 0.16667 gives 1667. A place outside the
    // square keeps its sign, as a tick label below the axis does: -0.0556 gives -556.
    const long units = std::lround(place * kvur::web::kPlaceUnits);
    const char* const end = std::to_chars(digits, digits + sizeof digits, units).ptr;
    // to_chars writes no closing NUL, so the length has to come from the end it returns.
    out.Append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void AppendPoint(TextSink& out, const PlotPoint& point) {
    out.Append('[');
    AppendPlace(out, point.u);
    out.Append(',');
    AppendPlace(out, point.v);
    out.Append(']');
}

// Writes the places alone; the ticks' texts follow in "tickLabels", where each has a place of its
// own.
void AppendTicks(TextSink& out, const std::vector<PlotTick>& ticks) {
    out.Append('[');
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        if (i > 0) out.Append(',');
        AppendPlace(out, ticks[i].at);
    }
    out.Append(']');
}

// [u,v,anchor,text], the anchor as SVG's text-anchor names it.
void AppendLabels(TextSink& out, const std::vector<PlotLabel>& labels) {
    out.Append('[');
    for (std::size_t i = 0; i < labels.size(); ++i) {
        out.Append(i == 0 ? "[" : ",[");
        AppendPlace(out, labels[i].at.u);
        out.Append(',');
        AppendPlace(out, labels[i].at.v);
        const PlotAnchor anchor = labels[i].anchor;
        // Each literal brings the commas on both sides of the anchor, so none is appended around
        // it. An anchor that is neither Start nor Middle is written as "end".
        out.Append(anchor == PlotAnchor::Start ? R"(,"start",)" : anchor == PlotAnchor::Middle ? R"(,"middle",)" : R"(,"end",)");
        AppendString(out, labels[i].text);
        out.Append(']');
    }
    out.Append(']');
}

void AppendPlot(TextSink& out, const Plot& plot) {
    out.Append(R"({"note":)");
    AppendString(out, plot.note);
    out.Append(R"(,"description":)");
    AppendString(out, plot.description);
    out.Append(R"(,"xAxis":)");
    AppendPlace(out, plot.xAxisAt);
    out.Append(R"(,"yAxis":)");
    // A missing axis is null and not 0, since 0 is a place too: the square's left edge.
    if (plot.yAxisAt) {
        AppendPlace(out, *plot.yAxisAt);
    } else {
        out.Append("null");
    }
    out.Append(R"(,"xTicks":)");
    AppendTicks(out, plot.xTicks);
    out.Append(R"(,"yTicks":)");
    AppendTicks(out, plot.yTicks);
    out.Append(R"(,"curve":[)");
    // Each line of the curve is one flat array of alternating u and v, so that separate lines stay
    // unjoined: the points (0, 0.5) and (0.1, 0.25) give [0,5000,1000,2500].
    for (std::size_t line = 0; line < plot.curve.size(); ++line) {
        out.Append(line == 0 ? "[" : ",[");
        for (std::size_t i = 0; i < plot.curve[line].size(); ++i) {
            if (i > 0) out.Append(',');
            AppendPlace(out, plot.curve[line][i].u);
            out.Append(',');
            AppendPlace(out, plot.curve[line][i].v);
        }
        out.Append(']');
    }
    out.Append(R"(],"roots":[)");
    // Without roots the array is empty, never null. The marks' texts go to "markLabels".
    for (std::size_t i = 0; i < plot.roots.size(); ++i) {
        if (i > 0) out.Append(',');
        AppendPoint(out, plot.roots[i].at);
    }
    out.Append(R"(],"vertex":)");
    if (plot.vertex) {
        AppendPoint(out, plot.vertex->at);
    } else {
        out.Append("null");
    }
    // One call places both lists for the page's room; the unqualified name is found through the
    // namespaces of its arguments.
    const PlotLabels labels = PlaceLabels(plot, kvur::web::kPagePlotRoom);
    out.Append(R"(,"tickLabels":)");
    AppendLabels(out, labels.ticks);
    out.Append(R"(,"markLabels":)");
    AppendLabels(out, labels.marks);
    out.Append('}');
}

}  // namespace

namespace kvur::web {

// Appends to what the sink already holds, so kvur_explain empties it first. An exception midway
// leaves an unfinished object behind; on bad_alloc the caller replaces it with the out of memory
// failure.
void AppendExplanationJson(TextSink& out, const kvur::answer::Explanation& explanation) {
    out.Append(R"({"coefficients":)");
    AppendString(out, explanation.coefficients);
    out.Append(R"(,"roots":)");
    AppendString(out, explanation.report.rootsText);
    out.Append(R"(,"exact":)");
    AppendString(out, explanation.report.exactNote);
    out.Append(R"(,"working":)");
    AppendString(out, explanation.report.working);
    out.Append(R"(,"plot":)");
    AppendPlot(out, explanation.plot);
    out.Append('}');
}

}  // namespace kvur::web
