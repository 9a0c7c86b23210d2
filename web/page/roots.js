// SPDX-License-Identifier: MIT
// The roots section below the form: after each command, the roots of the
// equation as the boxes hold it, the exact answer where it differs from the
// binary one, the working and the plot, all of them as the desktop's roots
// window shows them (the module's explain, web/module/explanation_json.h);
// the plot is an SVG drawn from the module's description. A failed command
// leaves the section as it was, as it leaves the form.

import { explanationRows, explanationTitle, placeUnits } from './module_interface.js';

const svgNamespace = 'http://www.w3.org/2000/svg';

// The rows, in their order: the caption and the explanation's member (as
// the desktop's roots window has them: answer/explanation.h).
const rows = explanationRows;

// The plot's size in CSS pixels and its frame within it; the module's
// places run from 0 to placeUnits across the frame.
const plotSize = { width: 560, height: 340 };
const frame = { left: 96, top: 12, right: 548, bottom: 300 };
const tickLength = 5;
// About how wide a label's character is, to leave out x tick labels that
// would overlap: measuring them would cost the browser a layout.
const characterWidth = 7;

const x = (u) => frame.left + (u / placeUnits) * (frame.right - frame.left);
const y = (v) => frame.bottom - (v / placeUnits) * (frame.bottom - frame.top);

function svg(name, attributes, text) {
  const element = document.createElementNS(svgNamespace, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  if (text !== undefined) element.textContent = text;
  return element;
}

function drawTicks(plot, group) {
  let freeFrom = -Infinity;
  for (const [at, label] of plot.xTicks) {
    group.append(svg('line', { x1: x(at), y1: frame.bottom, x2: x(at), y2: frame.bottom + tickLength }));
    const half = (label.length * characterWidth) / 2;
    if (x(at) - half < freeFrom) continue;
    group.append(svg('text', { x: x(at), y: frame.bottom + tickLength + 14, 'text-anchor': 'middle' }, label));
    freeFrom = x(at) + half + 8;
  }
  for (const [at, label] of plot.yTicks) {
    group.append(svg('line', { x1: frame.left - tickLength, y1: y(at), x2: frame.left, y2: y(at) }));
    group.append(svg('text', { x: frame.left - tickLength - 4, y: y(at) + 4, 'text-anchor': 'end' }, label));
  }
}

// The smaller of two roots labelled left of its mark, the larger right of
// its own, one alone above it; the vertex's below it where the parabola
// opens upwards, else above.
function drawMarks(plot, group) {
  plot.roots.forEach(([u, v, label], i) => {
    group.append(svg('circle', { cx: x(u), cy: y(v), r: 4 }));
    const anchor = plot.roots.length === 1 ? 'middle' : i === 0 ? 'end' : 'start';
    const shift = anchor === 'middle' ? 0 : anchor === 'end' ? -8 : 8;
    group.append(svg('text', { x: x(u) + shift, y: y(v) - 8, 'text-anchor': anchor }, label));
  });
  if (!plot.vertex) return;
  const [u, v, label] = plot.vertex;
  group.append(svg('circle', { cx: x(u), cy: y(v), r: 4 }));
  const labelY = Math.min(Math.max(plot.upwards ? y(v) + 18 : y(v) - 8, frame.top + 12), frame.bottom - 4);
  group.append(svg('text', { x: x(u), y: labelY, 'text-anchor': 'middle' }, label));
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
