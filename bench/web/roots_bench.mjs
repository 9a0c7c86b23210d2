// SPDX-License-Identifier: MIT
// The roots section's cost after a command, in Debian's headless chromium
// (or KVUR_BROWSER=firefox) from a server on 127.0.0.1 (the site of
// scripts/web.sh, build/web or KVUR_SITE):
//   node bench/web/roots_bench.mjs
// For each equation, a click on «Дискриминант» until the page has laid the
// section out again (the click's handler: the command, the module's
// explanation, the SVG rebuilt; then the style and layout that its drawing
// needs), against the peer measured in the same run: the same evaluation
// alone through window.kvur.answer (2000 at a time, for the clock's
// tenths of a millisecond). Prints the medians and the slowest
// click, and the part of one frame (16 ms) the slowest click takes.
import { launch, openPage, startServer } from '../../tests/web/browser.mjs';

const equations = [
  ['1', '5', '6'],
  ['1', '0.2', '0.01'],
  ['1', '2', '5'],
  ['0', '2', '6'],
  ['1e-300', '0', '-1e-300'],
  ['1', '-2e20', '1e40'],
];
const rounds = 200;
const frame = 16;

const quantile = (values, part) => [...values].sort((x, y) => x - y)[Math.floor((values.length - 1) * part)];
const median = (values) => quantile(values, 0.5);

const { server, url } = await startServer();
const browser = await launch();
try {
  const { page } = await openPage(browser, url);
  const times = await page.evaluate((all, count) => {
    const boxes = ['Edit1', 'Edit2', 'Edit3'].map((id) => document.getElementById(id));
    const button = document.getElementById('Button1');
    const section = document.getElementById('Roots');
    const clicks = [];
    const alone = [];
    for (let round = 0; round < count; round++) {
      for (const [a, b, c] of all) {
        [boxes[0].value, boxes[1].value, boxes[2].value] = [a, b, c];
        let start = performance.now();
        button.click();
        section.getBoundingClientRect();
        clicks.push(performance.now() - start);
        // The clock counts tenths of a millisecond: the peer 2000 times.
        start = performance.now();
        for (let i = 0; i < 2000; i++) window.kvur.answer({ a, b, c });
        alone.push((performance.now() - start) / 2000);
      }
    }
    return { clicks, alone };
  }, equations, rounds);
  const click = median(times.clicks);
  const alone = median(times.alone);
  const slowest = Math.max(...times.clicks);
  console.log(`roots section after a command, ${times.clicks.length} clicks over ${equations.length} equations:`);
  console.log(`  click to laid out: median ${click.toFixed(3)} ms, 99th percentile ${quantile(times.clicks, 0.99).toFixed(3)} ms, slowest ${slowest.toFixed(3)} ms`);
  console.log(`  the evaluation alone (window.kvur.answer): median ${alone.toFixed(4)} ms`);
  console.log(`  click / evaluation alone: ${(click / alone).toFixed(1)}x`);
  console.log(`  slowest click / one frame (${frame} ms): ${(slowest / frame).toFixed(3)}`);
} finally {
  await browser.close();
  server.close();
}
