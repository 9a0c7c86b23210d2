// SPDX-License-Identifier: MIT
// The page's figures, measured in Debian's headless chromium from a server
// on 127.0.0.1 (the site of scripts/web.sh, build/web or KVUR_SITE):
//   node bench/web/web_bench.mjs [--busy N]
// 1. navigation → ready: from the start of a navigation with empty caches
//    to window.kvur.ready (module compiled, fonts loaded, window laid out),
//    and within it the module's start (fetched, compiled, instantiated);
//    with --busy N, while N threads keep as many cores busy;
// 2. a first visit on the wire: the bytes that the server sends (headers
//    and bodies, as compressed as the browser asked) from a navigation with
//    empty caches until the service worker holds the site, per file, and
//    without the font (fonts/), once the server has compressed the site;
// 3. one evaluation, {a,b,c} through window.kvur.answer in the page and
//    through the native kvur-cli --batch --jobs 1 (KVUR_NATIVE_BUILD, build/test)
//    on the same requests ten times over: medians of interleaved runs, page
//    and native by turns.
import { spawnSync } from 'node:child_process';
import { Worker } from 'node:worker_threads';
import { kvurCli, launch, nativeEnvironment, openPage, startServer } from '../../tests/web/browser.mjs';

const loads = 15;
const evaluations = 50000;
const rounds = 11;
// Native runs the evaluations this many times over in one process: 50 000
// lines take it some 15 ms, in which its start and the pipe moved the
// figure by a third from run to run.
const nativeRepeats = 10;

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

// Every answer of `server` while `visit` runs: its path, the encodings that
// the request took and the bytes that went on its connection for it.
async function onTheWire(server, visit) {
  const sent = [];
  const count = (request, response) => {
    const { socket } = request;
    const before = socket.bytesWritten;
    response.on('finish', () => sent.push({
      path: request.url,
      accepted: request.headers['accept-encoding'] ?? '',
      bytes: socket.bytesWritten - before,
    }));
  };
  server.on('request', count);
  try {
    await visit();
  } finally {
    server.off('request', count);
  }
  return sent;
}

async function firstVisit(browser, server, url) {
  const context = await browser.createBrowserContext();
  try {
    return await onTheWire(server, async () => {
      const { page } = await openPage(context, url);
      await page.evaluate(() => navigator.serviceWorker.ready);
    });
  } finally {
    await context.close();
  }
}

// Threads that spin while the loads are measured: a machine busy with
// other work.
function busyThreads(count) {
  return Array.from({ length: count }, () => new Worker('for (;;);', { eval: true }));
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
    // One job, as the page answers on one thread: the default would spread
    // the lines over every CPU of the machine.
    const result = spawnSync(kvurCli, ['--batch', '--jobs', '1'],
      { stdio: ['pipe', 'ignore', 'inherit'], input: text, env: nativeEnvironment });
    if (result.status !== 0) throw new Error(`kvur-cli --batch exited with ${result.status}`);
    return Number(process.hrtime.bigint() - start) / 1000;
  };
  // The program's start and end, measured on one request, are left out.
  return (run(input) - run(first)) / (evaluations * nativeRepeats - 1);
}

async function evaluationTimes(browser, url, batch) {
  const { page } = await openPage(browser, url);
  await page.evaluate((all) => {
    for (const request of all) window.kvur.answer(request);  // warm-up
  }, batch.slice(0, 2000));
  const lines = batch.map((request) => `${JSON.stringify(request)}\n`);
  const [input, first] = [lines.join('').repeat(nativeRepeats), lines[0]];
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

const busyAt = process.argv.indexOf('--busy');
const busy = busyAt < 0 ? 0 : Number(process.argv[busyAt + 1]);
if (!Number.isInteger(busy) || busy < 0) throw new Error('--busy takes a number of threads');

const { server, url } = await startServer();
const browser = await launch();
try {
  await server.compressed;
  const visit = await firstVisit(browser, server, url);
  for (const row of visit) console.log(`  ${row.path.padEnd(24)} ${kib(row.bytes).padStart(10)}  (Accept-Encoding: ${row.accepted})`);
  const total = (rows) => kib(rows.reduce((sum, row) => sum + row.bytes, 0));
  console.log(`a first visit on the wire: ${visit.length} answers, ${total(visit)}; ` +
    `without the font: ${total(visit.filter((row) => !row.path.startsWith('/fonts/')))} (goal ≤ 100 KiB)`);
  const spread = (values, unit) => `median ${median(values).toFixed(1)} ${unit}, ` +
    `min ${Math.min(...values).toFixed(1)} ${unit}, max ${Math.max(...values).toFixed(1)} ${unit}`;

  const spinning = busyThreads(busy);
  try {
    const times = await readyTimes(browser, url);
    console.log(`navigation → ready, ${loads} loads with empty caches${busy ? `, ${busy} busy threads` : ''}: ` +
      `${spread(times.ready, 'ms')} (goal < 100 ms)`);
    if (times.module.length) console.log(`  of which navigation → module started: ${spread(times.module, 'ms')}`);
  } finally {
    await Promise.all(spinning.map((thread) => thread.terminate()));
  }

  const batch = requests();
  const evaluation = await evaluationTimes(browser, url, batch);
  console.log(`one evaluation ({a,b,c} → answer), ${evaluations} of them, medians of ${rounds} interleaved runs: ` +
    `page ${median(evaluation.page).toFixed(2)} µs, native kvur-cli --batch --jobs 1 ${median(evaluation.native).toFixed(2)} µs: ` +
    `${median(evaluation.ratio).toFixed(2)}× (${spread(evaluation.ratio, '×')}; goal ≤ 2.5×)`);
} finally {
  await browser.close();
  server.close();
}
