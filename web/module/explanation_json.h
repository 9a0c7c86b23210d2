// SPDX-License-Identifier: MIT
#pragma once
// The roots section's explanation (answer/explanation.h) as one JSON text,
// the result of kvur_explain for web/page/roots.js. The plot's places are
// whole numbers from 0 to kPlaceUnits (module_interface.h), its unit
// square's u and v (v upwards), which an SVG takes as they are; its labels
// are placed for the page's room (kPagePlotRoom), each [u,v,anchor,text]
// with the anchor as SVG's text-anchor.
//   1 5 6, '.' → {"coefficients":"a = 1; b = 5; c = 6","roots":"x₁ = -3; x₂ = -2",
//                 "exact":"","working":"x = (-b ± √D)/(2a) = …","plot":{"note":"",
//                 "description":"График: x₁ = -3, x₂ = -2, вершина (-2.5; -0.25)",
//                 "xAxis":…,"yAxis":null,"xTicks":[333,…],"yTicks":[…],
//                 "curve":[[0,…,42,…,…]],"roots":[[1667,…],[8333,…]],"vertex":[5000,…],
//                 "tickLabels":[[333,-556,"middle","-3.2"],…],
//                 "markLabels":[[1490,…,"end","x₁ = -3"],…,[5000,…,"middle","(-2.5; -0.25)"]]}}
#include "answer/explanation.h"
#include "answer/text_sink.h"

namespace kvur::web {

void AppendExplanationJson(answer::TextSink& out, const answer::Explanation& explanation);

}  // namespace kvur::web
