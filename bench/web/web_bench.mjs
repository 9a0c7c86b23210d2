// SPDX-License-Identifier: MIT
// The page's figures, measured in Debian's headless chromium from a server
// on 127.0.0.1 (the site of scripts/web.sh, build/web or KVUR_SITE):
//   node bench/web/web_bench.mjs
// 1. navigation → ready: from the start of a navigation with empty caches
//    to window.kvur.ready (module compiled, fonts loaded, window laid out),
//    and within it the module's start (fetched, compiled, instantiated);
// 2. what the browser downloads, without the font: every file of the site
//    but fonts/ (the page's own loads, the service worker and what it
//    caches), gzipped;
// 3. one evaluation, {a,b,c} through window.kvur.answer in the page and
//    through the native kvur-cli --batch (KVUR_NATIVE_BUILD, build/test):
//    medians of interleaved runs, page and native by turns.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { kvurCli, launch, nativeEnvironment, openPage, site, siteFiles, startServer } from '../../tests/web/browser.mjs';

const loads = 15;
const evaluations = 50000;
const rounds = 7;

const median = (values) => [...values].sort((x, y) => x - y)[Math.floor(values.length / 2)];
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

async function readyTimes(browser, url) {
  const times = { ready: [], module: [] };
  for (let i = 0; i < loads; i++) {
    const context = await browser.createBrowserContext();
    const { page } = await openPage(context, url);
    const marks = await page.evaluate(() => ['kvur-ready', 'kvur-module'].map(
      (name) => performance.getEntriesByName(name)[0]?.startTime ?? null));
    times.ready.push(marks[0]);
    if (marks[1] !== null) times.module.push(marks[1]);
    await context.close();
  }
  return times;
}

function downloads() {
  // The service worker's own script is not in its list, but is downloaded.
  const rows = [...siteFiles(), 'sw.js']
    .filter((file) => file !== './' && !file.startsWith('fonts/'))
    .map((file) => {
      const bytes = readFileSync(join(site, file));
      return { file, raw: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
    });
  return rows;
}

// Evaluations of varied coefficients, the same on every run.
function requests() {
  let seed = 12345;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const number = () => `${next() < 0.5 ? '-' : ''}${(next() * 1000).toPrecision(1 + Math.floor(next() * 15))}`;
  return Array.from({ length: evaluations }, () => ({ a: number(), b: number(), c: number() }));
}

async function pageEvaluation(page, batch) {
  return page.evaluate((all) => {
    const start = performance.now();
    for (const request of all) window.kvur.answer(request);
    return ((performance.now() - start) * 1000) / all.length;
  }, batch);
}

function nativeEvaluation(input, first) {
  const run = (text) => {
    const start = process.hrtime.bigint();
    const result = spawnSync(kvurCli, ['--batch'], { stdio: ['pipe', 'ignore', 'inherit'], input: text, env: nativeEnvironment });
    if (result.status !== 0) throw new Error(`kvur-cli --batch exited with ${result.status}`);
    return Number(process.hrtime.bigint() - start) / 1000;
  };
  // The program's start and end, measured on one request, are left out.
  return (run(input) - run(first)) / (evaluations - 1);
}

async function evaluationTimes(browser, url, batch) {
  const { page } = await openPage(browser, url);
  await page.evaluate((all) => {
    for (const request of all) window.kvur.answer(request);  // warm-up
  }, batch.slice(0, 2000));
  const lines = batch.map((request) => `${JSON.stringify(request)}\n`);
  const [input, first] = [lines.join(''), lines[0]];
  const times = { page: [], native: [], ratio: [] };
  for (let i = 0; i < rounds; i++) {
    const inPage = await pageEvaluation(page, batch);
    const natively = nativeEvaluation(input, first);
    times.page.push(inPage);
    times.native.push(natively);
    times.ratio.push(inPage / natively);
  }
  return times;
}

const { server, url } = await startServer();
const browser = await launch();
try {
  const times = await readyTimes(browser, url);
  const spread = (values, unit) => `median ${median(values).toFixed(1)} ${unit}, ` +
    `min ${Math.min(...values).toFixed(1)} ${unit}, max ${Math.max(...values).toFixed(1)} ${unit}`;
  console.log(`navigation → ready, ${loads} loads with empty caches: ${spread(times.ready, 'ms')} (goal < 100 ms)`);
  if (times.module.length) console.log(`  of which navigation → module started: ${spread(times.module, 'ms')}`);

  const rows = downloads();
  for (const row of rows) console.log(`  ${row.file.padEnd(22)} ${kib(row.raw).padStart(10)} ${kib(row.gzipped).padStart(10)} gzipped`);
  const total = rows.reduce((sum, row) => sum + row.gzipped, 0);
  console.log(`download without the font: ${kib(rows.reduce((sum, row) => sum + row.raw, 0))}, ` +
    `${kib(total)} gzipped (goal < 100 KiB)`);

  const batch = requests();
  const evaluation = await evaluationTimes(browser, url, batch);
  console.log(`one evaluation ({a,b,c} → answer), ${evaluations} of them, medians of ${rounds} interleaved runs: ` +
    `page ${median(evaluation.page).toFixed(2)} µs, native kvur-cli --batch ${median(evaluation.native).toFixed(2)} µs: ` +
    `${median(evaluation.ratio).toFixed(2)}× (${spread(evaluation.ratio, '×')}; goal ≤ 2.5×)`);
} finally {
  await browser.close();
  server.close();
}
