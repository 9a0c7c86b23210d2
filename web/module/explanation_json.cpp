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
using kvur::answer::PlotMark;
using kvur::answer::PlotTick;
using kvur::answer::TextSink;

void AppendString(TextSink& out, std::string_view text) {
    out.Append('"');
    AppendJsonEscaped(out, text);
    out.Append('"');
}

// A place of the unit square as a whole number of kPlaceUnits.
//   0.25 → "2500"
void AppendPlace(TextSink& out, double place) {
    char digits[24];  // a long's digits and its sign
    const long units = std::lround(place * kvur::web::kPlaceUnits);
    const char* const end = std::to_chars(digits, digits + sizeof digits, units).ptr;
    out.Append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void AppendTicks(TextSink& out, const std::vector<PlotTick>& ticks) {
    out.Append('[');
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        out.Append(i == 0 ? "[" : ",[");
        AppendPlace(out, ticks[i].at);
        out.Append(',');
        AppendString(out, ticks[i].label);
        out.Append(']');
    }
    out.Append(']');
}

void AppendMark(TextSink& out, const PlotMark& mark) {
    out.Append('[');
    AppendPlace(out, mark.at.u);
    out.Append(',');
    AppendPlace(out, mark.at.v);
    out.Append(',');
    AppendString(out, mark.label);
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
    for (std::size_t i = 0; i < plot.roots.size(); ++i) {
        if (i > 0) out.Append(',');
        AppendMark(out, plot.roots[i]);
    }
    out.Append(R"(],"vertex":)");
    if (plot.vertex) {
        AppendMark(out, *plot.vertex);
    } else {
        out.Append("null");
    }
    out.Append(plot.upwards ? R"(,"upwards":true})" : R"(,"upwards":false})");
}

}  // namespace

namespace kvur::web {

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
