// SPDX-License-Identifier: MIT
// The page's roots section: for the coefficients' texts, what the desktop's
// roots window shows (answer/explanation.h), as one JSON text for
// web/page/roots.js. The plot's places are whole numbers from 0 to
// kPlaceUnits, its unit square's u and v (v upwards), which an SVG takes as
// they are.
//   "1" "5" "6" '.' → {"coefficients":"a = 1; b = 5; c = 6","roots":"x₁ = -3; x₂ = -2",
//                      "exact":"","working":"x = (-b ± √D)/(2a) = …","plot":{"note":"",
//                      "description":"График: x₁ = -3, x₂ = -2, вершина (-2.5; -0.25)",
//                      "xAxis":…,"yAxis":null,"xTicks":[[333,"-3.2"],…],"yTicks":[…],
//                      "curve":[[0,…,42,…,…]],"roots":[[1667,…,"x₁ = -3"],…],
//                      "vertex":[5000,…,"(-2.5; -0.25)"],"upwards":true}}
//   "x" "1" "1" → {"error":"EConvertError","message":"'x' is not a valid floating point value"}
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>

#include "answer/explanation.h"
#include "answer/json.h"
#include "answer/solve_equation.h"
#include "answer/text_sink.h"
#include "evaluation/failures.h"

namespace {

using kvur::answer::AppendJsonEscaped;
using kvur::answer::Plot;
using kvur::answer::PlotMark;
using kvur::answer::PlotTick;
using kvur::answer::TextSink;

constexpr double kPlaceUnits = 10000;

std::string input;
std::string explained;

void AppendString(TextSink& out, std::string_view text) {
    out.Append('"');
    AppendJsonEscaped(out, text);
    out.Append('"');
}

void AppendPlace(TextSink& out, double place) { out.Append(std::to_string(std::lround(place * kPlaceUnits))); }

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

void AppendExplanation(TextSink& out, const kvur::answer::Explanation& explanation) {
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

void AppendFailure(TextSink& out, std::string_view className, std::string_view message) {
    out.Append(R"({"error":)");
    AppendString(out, className);
    out.Append(R"(,"message":)");
    AppendString(out, message);
    out.Append('}');
}

}  // namespace

extern "C" {

// Room for the texts a, b, c of kvur_explain, `size` bytes in all; null
// when the memory cannot grow that far.
EMSCRIPTEN_KEEPALIVE char* kvur_explain_input(std::size_t size) {
    try {
        input.assign(size, '\0');
        return input.data();
    } catch (const std::bad_alloc&) {
        input = std::string();
        return nullptr;
    }
}

// The explanation of the texts in the input (of the sizes given, one after
// the other) read with `separator`, or the failure that the commands show;
// valid until the next call, kvur_explain_size bytes of UTF-8.
EMSCRIPTEN_KEEPALIVE const char* kvur_explain(std::size_t aSize, std::size_t bSize, std::size_t cSize,
                                              char separator) {
    try {
        TextSink out;
        try {
            const std::string_view texts(input);
            const kvur::answer::Solution solution = kvur::answer::SolveEquation(
                texts.substr(0, aSize), texts.substr(aSize, bSize), texts.substr(aSize + bSize, cSize), separator);
            AppendExplanation(out, kvur::answer::Explain(solution));
        } catch (const kvur::Exception& failure) {
            AppendFailure(out, failure.ClassName(), failure.Message());
        }
        explained = out.Take();
    } catch (const std::bad_alloc&) {
        explained = R"({"error":"EOutOfMemory","message":"out of memory"})";
    }
    return explained.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t kvur_explain_size() { return explained.size(); }

}  // extern "C"
