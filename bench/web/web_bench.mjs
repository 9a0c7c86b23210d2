// SPDX-License-Identifier: MIT
// The page's figures, measured in Debian's headless chromium from a server
// on 127.0.0.1 (the site of scripts/web.sh, build/web or KVUR_SITE):
//   node bench/web/web_bench.mjs [--busy N] [--form object|line]
// 1. navigation → ready: from the start of a navigation with empty caches
//    to window.kvur.ready (module compiled, fonts loaded, window laid out),
//    and within it the module's start (fetched, compiled, instantiated);
//    with --busy N, while N threads keep as many cores busy;
// 2. a first visit on the wire: the bytes that the server sends (headers
//    and bodies, as compressed as the browser asked) from a navigation with
//    empty caches until the service worker holds the site, per file, and
//    without the font (fonts/), once the server has compressed the site;
// 3. an answer through window.kvur.answer in the page and through the
//    native kvur-cli --batch --jobs 1 (KVUR_NATIVE_BUILD, build/test) on the
//    same requests ten times over, for each class of coefficients (integers,
//    decimals of up to 15 digits, exponent forms up to e±300, D overflowing,
//    non-numbers) and for a mix like real traffic, each request in turn as
//    an object {a,b,c} and as its line (with --form, all in that form): medians of interleaved runs, page
//    and native by turns, the ratio of each.
import { spawnSync } from 'node:child_process';
import { Worker } from 'node:worker_threads';
import { kvurCli, launch, nativeEnvironment, openPage, startServer } from '../../tests/web/browser.mjs';

const loads = 15;
const evaluations = 30000;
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

// The classes of coefficients, each a maker of one triple from next(), a
// number in [0, 1); the same on every run.
const sign = (next) => (next() < 0.5 ? '-' : '');
const digits = (next, most) => 1 + Math.floor(next() * most);
const integer = (next) => `${sign(next)}${Math.floor(next() * 10 ** digits(next, 9))}`;
const decimal = (next) => `${sign(next)}${(next() * 1000).toPrecision(digits(next, 15))}`;
// An exponent form of up to e±300, E or e: mantissa of up to 15 digits.
const exponent = (next, low, high) =>
  `${sign(next)}${(1 + next() * 9).toPrecision(digits(next, 15))}${next() < 0.5 ? 'e' : 'E'}${low + Math.floor(next() * (high - low + 1))}`;
const notNumbers = ['x', '1..5', '', '1e', '--2', '0x10', '1,5', 'INF', 'NaN', '1 2', '.', 'e5', '+-1', '١'];
const classes = {
  integers: (next) => [integer(next), integer(next), integer(next)],
  decimals: (next) => [decimal(next), decimal(next), decimal(next)],
  // b² and 4ac stay finite: b up to e150, a and c e150 at most together.
  exponents: (next) => [exponent(next, -300, 150), exponent(next, -150, 150), exponent(next, -300, 0)],
  // b² beyond the doubles.
  overflowing: (next) => [decimal(next), exponent(next, 160, 300), decimal(next)],
  'non-numbers': (next) => {
    const triple = [decimal(next), decimal(next), decimal(next)];
    triple[Math.floor(next() * 3)] = notNumbers[Math.floor(next() * notNumbers.length)];
    return triple;
  },
};
// Real traffic, by the share of each class.
const mixShares = { integers: 0.3, decimals: 0.35, exponents: 0.25, overflowing: 0.05, 'non-numbers': 0.05 };

// `evaluations` requests of the class (or of the mix), every other one an
// object and the others its line.
function requests(kind) {
  let seed = 12345;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const pick = () => {
    if (kind !== 'mix') return kind;
    let share = next();
    for (const [name, weight] of Object.entries(mixShares)) if ((share -= weight) < 0) return name;
    return 'decimals';
  };
  return Array.from({ length: evaluations }, (_, i) => {
    const [a, b, c] = classes[pick()](next);
    const asObject = form === 'object' || (form !== 'line' && i % 2 === 0);
    return asObject ? { a, b, c } : JSON.stringify({ a, b, c });
  });
}
const lineOf = (request) => (typeof request === 'string' ? request : JSON.stringify(request));

// The answers to the batch that the page holds under `kind`, in µs each.
async function pageEvaluation(page, kind) {
  return page.evaluate((name) => {
    const all = window.benchBatches[name];
    const start = performance.now();
    for (const request of all) window.kvur.answer(request);
    return ((performance.now() - start) * 1000) / all.length;
  }, kind);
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

// For each kind (a class or the mix), the times of page and native and
// their ratio, round by round.
async function evaluationTimes(browser, url, kinds) {
  const { page } = await openPage(browser, url);
  const batches = Object.fromEntries(kinds.map((kind) => [kind, requests(kind)]));
  await page.evaluate((all) => {
    window.benchBatches = all;
    for (const batch of Object.values(all)) for (const request of batch.slice(0, 2000)) window.kvur.answer(request);
  }, batches);
  const natives = Object.fromEntries(kinds.map((kind) => {
    const lines = batches[kind].map((request) => `${lineOf(request)}\n`);
    return [kind, [lines.join('').repeat(nativeRepeats), lines[0]]];
  }));
  const times = Object.fromEntries(kinds.map((kind) => [kind, { page: [], native: [], ratio: [] }]));
  for (let i = 0; i < rounds; i++) {
    for (const kind of kinds) {
      const inPage = await pageEvaluation(page, kind);
      const natively = nativeEvaluation(...natives[kind]);
      times[kind].page.push(inPage);
      times[kind].native.push(natively);
      times[kind].ratio.push(inPage / natively);
    }
  }
  return times;
}

const busyAt = process.argv.indexOf('--busy');
const busy = busyAt < 0 ? 0 : Number(process.argv[busyAt + 1]);
if (!Number.isInteger(busy) || busy < 0) throw new Error('--busy takes a number of threads');
const formAt = process.argv.indexOf('--form');
const form = formAt < 0 ? 'both' : process.argv[formAt + 1];
if (!['both', 'object', 'line'].includes(form)) throw new Error('--form takes object or line');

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

  const kinds = [...Object.keys(classes), 'mix'];
  const evaluation = await evaluationTimes(browser, url, kinds);
  console.log(`an answer, page against native kvur-cli --batch --jobs 1, ${evaluations} requests of each kind ` +
    `(${form === 'both' ? 'half objects, half lines' : `as ${form}s`}), medians of ${rounds} interleaved runs:`);
  for (const kind of kinds) {
    const { page, native, ratio } = evaluation[kind];
    console.log(`  ${kind.padEnd(12)} page ${median(page).toFixed(3)} µs, native ${median(native).toFixed(3)} µs: ` +
      `${median(ratio).toFixed(2)}× (${spread(ratio, '×')}; goal ≤ ${kind === 'mix' ? '2.0' : '2.5'}×)`);
  }
} finally {
  await browser.close();
  server.close();
}
