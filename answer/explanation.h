// SPDX-License-Identifier: MIT
#pragma once
// What the roots window and the page's roots section show for a solution,
// made in this one place: the equation's coefficients as read, the roots'
// texts (answer/roots_report.h) and the plot (answer/plot.h).
//   1 5 6, '.'   → coefficients "a = 1; b = 5; c = 6", roots "x₁ = -3; x₂ = -2", …
//   1,5 0 1, ',' → coefficients "a = 1,5; b = 0; c = 1"
#include <array>
#include <string>
#include <string_view>

#include "answer/plot.h"
#include "answer/roots_report.h"
#include "answer/solve_equation.h"

namespace kvur::answer {

struct Explanation {
    std::string coefficients;  // the doubles read, so that a reader sees which equation is shown
    RootsReport report;
    Plot plot;
};

Explanation Explain(const Solution& solution);

// What both faces call the explanation's parts: the window's title (the
// page's section's name), and its rows in their order, each a caption and
// the part it shows, named as the page's explanation names its members.
//   {"Корни", "roots"}: the row «Корни» shows report.rootsText
inline constexpr std::string_view kExplanationTitle = "Корни уравнения";
struct ExplanationRow {
    std::string_view caption;
    std::string_view part;
};
inline constexpr std::array<ExplanationRow, 4> kExplanationRows{{
    {"Уравнение", "coefficients"},
    {"Корни", "roots"},
    {"Точно", "exact"},
    {"Решение", "working"},
}};

}  // namespace kvur::answer
