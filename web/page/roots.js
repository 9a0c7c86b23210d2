// SPDX-License-Identifier: MIT
// The roots section below the form: after each command, the roots of the
// equation as the boxes hold it, the exact answer where it differs from the
// binary one, the working and the plot, all of them as the desktop's roots
// window shows them (the module's explain, web/module/explanation_json.h);
// the plot is an SVG drawn from the module's description, its labels where
// the module placed them (answer::PlaceLabels, for plotRoom). A failed
// command leaves the section as it was, as it leaves the form.

import {
  explanationRows, explanationTitle, markRadius, placeUnits, plotRoom, tickLength,
} from './module_interface.js';

const svgNamespace = 'http://www.w3.org/2000/svg';

// The rows, in their order: the caption and the explanation's member (as
// the desktop's roots window has them: answer/explanation.h).
const rows = explanationRows;

// The plot's frame in CSS pixels, as large as the room its labels were
// placed for, with the margins the tick labels and their ticks take; the
// module's places run from 0 to placeUnits across the frame.
const frame = { left: 96, top: 12, right: 96 + plotRoom.width, bottom: 12 + plotRoom.height };
const plotSize = { width: frame.right + 12, height: frame.bottom + 40 };

const x = (u) => frame.left + (u / placeUnits) * (frame.right - frame.left);
const y = (v) => frame.bottom - (v / placeUnits) * (frame.bottom - frame.top);

function svg(name, attributes, text) {
  const element = document.createElementNS(svgNamespace, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  if (text !== undefined) element.textContent = text;
  return element;
}

// A label's text at its anchor, its line's middle there.
function drawLabels(labels, group) {
  for (const [u, v, anchor, text] of labels) {
    group.append(svg('text', { x: x(u), y: y(v), dy: '0.35em', 'text-anchor': anchor }, text));
  }
}

function drawTicks(plot, group) {
  for (const at of plot.xTicks) {
    group.append(svg('line', { x1: x(at), y1: frame.bottom, x2: x(at), y2: frame.bottom + tickLength }));
  }
  for (const at of plot.yTicks) {
    group.append(svg('line', { x1: frame.left - tickLength, y1: y(at), x2: frame.left, y2: y(at) }));
  }
  drawLabels(plot.tickLabels, group);
}

function drawMarks(plot, group) {
  for (const [u, v] of plot.vertex ? [...plot.roots, plot.vertex] : plot.roots) {
    group.append(svg('circle', { cx: x(u), cy: y(v), r: markRadius }));
  }
  drawLabels(plot.markLabels, group);
}

function drawPlot(plot, picture) {
  const axes = svg('g', { class: 'axes' });
  axes.append(svg('rect', {
    x: frame.left, y: frame.top, width: frame.right - frame.left, height: frame.bottom - frame.top,
  }));
  const zero = svg('g', { class: 'zero' });
  zero.append(svg('line', { x1: frame.left, y1: y(plot.xAxis), x2: frame.right, y2: y(plot.xAxis) }));
  if (plot.yAxis !== null) {
    zero.append(svg('line', { x1: x(plot.yAxis), y1: frame.top, x2: x(plot.yAxis), y2: frame.bottom }));
  }
  drawTicks(plot, axes);
  const curve = svg('g', { class: 'curve' });
  for (const line of plot.curve) {
    const points = [];
    for (let i = 0; i < line.length; i += 2) points.push(`${x(line[i])},${y(line[i + 1])}`);
    curve.append(svg('polyline', { points: points.join(' ') }));
  }
  const marks = svg('g', { class: 'marks' });
  drawMarks(plot, marks);
  picture.replaceChildren(axes, zero, curve, marks);
  picture.setAttribute('aria-label', plot.description);
}

// The section, made once, after the form's element `client` in the page:
// below the form's lowest control, at the form's scale. Gives the
// function that shows an explanation in it.
export function buildRootsSection(form, client) {
  const section = document.createElement('section');
  section.id = 'Roots';
  section.setAttribute('aria-label', explanationTitle);
  // It scrolls on its own: focusable, so that keys scroll it once it is
  // clicked or reached (the form's Tab keeps to the form's controls).
  section.tabIndex = 0;
  section.hidden = true;
  const list = section.appendChild(document.createElement('dl'));
  const values = {};
  for (const [caption, member] of rows) {
    const term = list.appendChild(document.createElement('dt'));
    term.textContent = caption;
    const value = list.appendChild(document.createElement('dd'));
    value.id = `Roots-${member}`;
    values[member] = { term, value };
  }
  const note = section.appendChild(document.createElement('p'));
  note.id = 'Roots-note';
  const picture = section.appendChild(svg('svg', {
    id: 'Roots-plot', role: 'img', viewBox: `0 0 ${plotSize.width} ${plotSize.height}`,
    width: plotSize.width, height: plotSize.height,
  }));
  client.after(section);
  const bottom = Math.max(...form.controls.map((control) => control.top + control.height));
  // After the form's own handler, which sets its zoom.
  const place = () => {
    section.style.top = `${(bottom + 16) * (Number(client.style.zoom) || 1)}px`;
  };
  place();
  window.addEventListener('resize', place);
  // An explanation that failed (the module's memory ran out) leaves the
  // section as it was.
  return (explanation) => {
    if (explanation.error) return;
    for (const [, member] of rows) {
      const { term, value } = values[member];
      value.textContent = explanation[member];
      term.hidden = value.hidden = explanation[member] === '';
    }
    note.textContent = explanation.plot.note;
    note.hidden = explanation.plot.note === '';
    drawPlot(explanation.plot, picture);
    section.hidden = false;
  };
}
