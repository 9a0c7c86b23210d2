// SPDX-License-Identifier: MIT
// window.kvur.answer on the requests that the cross check does not make:
// every request, in every form the page takes (object, string, Uint8Array),
// gets one answer object, the one kvur-cli --batch prints for its line.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { test } from 'node:test';
import { kvurCli, nativeEnvironment, openPage, servedSite } from './browser.mjs';

// kvur-cli --batch's longest request line by default.
const maxRequest = 1 << 26;

const served = servedSite();

// kvur-cli --batch's answers to the lines (strings or Buffers), as objects.
function nativeAnswers(lines) {
  const input = Buffer.concat(lines.flatMap((line) => [Buffer.from(line), Buffer.from('\n')]));
  const run = spawnSync(kvurCli, ['--batch'], { input, env: nativeEnvironment, maxBuffer: 1 << 28 });
  assert.equal(run.status, 0, run.stderr.toString());
  return run.stdout.toString('utf8').trimEnd().split('\n').map((line) => JSON.parse(line));
}

// A request line of `size` bytes with a short answer: {"parse":"1.5"} and
// blanks before its closing brace.
const paddedLine = (size) => `{"parse":"1.5"${' '.repeat(size - 15)}}`;

test('a request longer than kvur-cli reads gets its answer, in every form, and the page goes on', { timeout: 120_000 }, async () => {
  const { page, errors } = await openPage(served.browser, served.url);
  const sizes = [maxRequest, maxRequest + 1, 256 << 20];
  const expected = nativeAnswers(sizes.map(paddedLine));
  expected.push(expected[2]);  // {parse: 256 MiB of digits}: a line longer still
  expected.push(nativeAnswers(['{"a":"1","b":"5","c":"6"}'])[0]);
  const answered = await page.evaluate((all) => {
    const padded = (size) => `{"parse":"1.5"${' '.repeat(size - 15)}}`;
    const tryAnswer = (request) => {
      try {
        return window.kvur.answer(request);
      } catch (failure) {
        return `threw ${failure}`;
      }
    };
    return [
      tryAnswer(padded(all[0])),
      tryAnswer(new TextEncoder().encode(padded(all[1]))),
      tryAnswer(padded(all[2])),
      tryAnswer({ parse: '1'.repeat(all[2]) }),
      tryAnswer({ a: '1', b: '5', c: '6' }),
    ];
  }, sizes);
  assert.deepEqual(answered, expected);
  assert.equal(expected[1].error, 'BadRequest');
  assert.deepEqual(errors, []);
});

test('where the module\'s memory cannot grow, an answer says so and the next request is answered', { timeout: 60_000 }, async () => {
  // The browser refusing more memory, as a phone may, at the page's word.
  const before = (page) => page.evaluateOnNewDocument(() => {
    const grow = WebAssembly.Memory.prototype.grow;
    WebAssembly.Memory.prototype.grow = function growUnlessRefused(pages) {
      if (window.refuseMemory) throw new RangeError('WebAssembly.Memory.grow(): Maximum memory size exceeded');
      return grow.call(this, pages);
    };
  });
  const { page, errors } = await openPage(served.browser, served.url, { before });
  const answered = await page.evaluate(() => {
    const long = '1'.repeat(32 << 20);
    window.refuseMemory = true;
    const refused = [
      window.kvur.answer(`{"parse":"${long}"}`),
      window.kvur.answer({ parse: long }),
      window.kvur.answer({ a: long, b: '1', c: '1' }),
    ];
    // The window's commands show it in the error box.
    document.getElementById('Edit1').value = long;
    document.getElementById('Button1').click();
    refused.push(document.getElementById('ErrorBoxText').textContent);
    window.refuseMemory = false;
    return [...refused, window.kvur.answer({ a: long, b: '1', c: '1' }).error, window.kvur.answer({ parse: '1.5' })];
  });
  const outOfMemory = { error: 'EOutOfMemory', message: 'out of memory' };
  assert.deepEqual(answered, [
    outOfMemory, outOfMemory, outOfMemory, 'out of memory.', 'EConvertError', { value: '3fff:c000000000000000' },
  ]);
  assert.deepEqual(errors, []);
});

test('a lone surrogate is answered as the line with its \\u escape, whether the request is an object or a string', async () => {
  const { page, errors } = await openPage(served.browser, served.url);
  // Each line as JSON.stringify writes it: a lone surrogate as its \u escape.
  const lines = [
    '{"parse":"1\\ud800"}',
    '{"parse":"\\udfff1"}',
    '{"parse":"\\udc00\\ud800"}',
    '{"a":"1","b":"\\udbff","c":"1"}',
    '{"a":"1","b":"2","c":"3","separator":"\\ud800"}',
    '{"\\ud800":"1"}',
    '{"parse":"1\ud800\udc00"}',  // a pair: one character, no escape
  ];
  const expected = nativeAnswers(lines);
  const answered = await page.evaluate((all) => all.flatMap((line) => {
    const unescaped = line.replace(/\\u(d[89a-f][0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
    return [window.kvur.answer(JSON.parse(line)), window.kvur.answer(unescaped)];
  }), lines);
  assert.deepEqual(answered, expected.flatMap((answer) => [answer, answer]));
  // Outside a string too.
  const outside = await page.evaluate(() => window.kvur.answer('{\ud800:"1"}'));
  assert.deepEqual(outside, nativeAnswers(['{\\ud800:"1"}'])[0]);
  assert.deepEqual(errors, []);
});

test('a Uint8Array is answered by the bytes it views, whatever its length says; an impostor is refused', async () => {
  const { page, errors } = await openPage(served.browser, served.url);
  const line = '{"a":"1","b":"5","c":"6"}';
  const [expected] = nativeAnswers([line]);
  const views = await page.evaluate((text) => {
    const bytes = new TextEncoder().encode(text);
    const lying = new TextEncoder().encode(text);
    Object.defineProperty(lying, 'length', { get: () => 1 << 30 });
    const framed = new Uint8Array(bytes.length + 8);
    framed.set(bytes, 5);
    return [window.kvur.answer(lying), window.kvur.answer(framed.subarray(5, 5 + bytes.length))];
  }, line);
  assert.deepEqual(views, [expected, expected]);
  const impostors = await page.evaluate((text) => {
    const bytes = new TextEncoder().encode(text);
    const refused = (request) => {
      try {
        window.kvur.answer(request);
        return 'answered';
      } catch (failure) {
        return failure.name;
      }
    };
    const impostor = Object.create(Uint8Array.prototype, { length: { value: 1 << 30 } });
    const proxy = new Proxy(bytes, { get: (target, key) => (key === 'length' ? 1 << 30 : Reflect.get(target, key)) });
    return [refused(impostor), refused(proxy)];
  }, line);
  assert.deepEqual(impostors, ['TypeError', 'TypeError']);
  assert.deepEqual(errors, []);
});

test('an evaluation request object gets the answer of its line, whatever its keys and texts', async () => {
  const { page, errors } = await openPage(served.browser, served.url);
  const long = '1'.repeat(70000);
  const requests = [
    { c: '6', a: '1', b: '5' },
    { a: `${'0'.repeat(30000)}1`, b: '1', c: '1' },
    { a: '1,5', b: '0', c: '1', separator: ',' },
    { separator: ';', a: '1;5', b: '2', c: '-1' },
    { a: '1', b: '2', c: '3', separator: 'ab' },
    { a: '1', b: '2', c: '3', separator: '' },
    { a: '1', b: '2', c: '3', separator: 'e' },
    { a: '1', b: '2', c: '3', separator: '٫' },
    { a: '1', b: '٣', c: '3' },
    { a: '1', b: '5', c: '6é' },
    { a: 'é', b: '1', c: '\u{1f600}' },
    { a: '1', b: '2', c: '3', separator: '\u{1f600}' },
    { a: '1\n', b: '2', c: '3' },
    { a: '1', b: '2\u0000', c: '3' },
    { a: 'x', b: 'y', c: '1e5000' },
    { a: '1', b: '1e200', c: '1' },
    { a: '0', b: '0', c: '0' },
    { a: long, b: '1', c: '1' },
    { a: '1', b: '2' },
    { a: '1', b: '2', c: 3 },
    { a: '1', b: '2', c: '3', d: '4' },
    { a: '1', b: '2', c: '3', parse: '1' },
  ];
  const expected = nativeAnswers(requests.map((request) => JSON.stringify(request)));
  const answered = await page.evaluate((all) => all.map((request) => window.kvur.answer(request)), requests);
  assert.deepEqual(answered.map((answer) => Object.entries(answer)), expected.map((answer) => Object.entries(answer)));
  assert.deepEqual(errors, []);
});

test('an evaluation line gets the answer of kvur-cli, as a string and as bytes', async () => {
  const { page, errors } = await openPage(served.browser, served.url);
  const lines = [
    '{"a":"1","b":"5","c":"6"}',
    ' {"c":"6", "a":"1","b":"5"} ',
    '{"a":"\\u0031","b":"5","c":"6"}',            // escapes in the texts and the report
    '{"a":"1","b":"\\u00e9","c":"6"}',            // the failure's message not ASCII
    '{"a":"1","b":"2\\u0000","c":"3"}',          // a NUL in the message
    '{"a":"1,5","b":"0","c":"1","separator":"\\u002c"}',
    '{"a":"1","b":"0","c":"1","separator":"\\u0022"}',  // a separator that JSON escapes
    '{"a":"1","b":"0","c":"1","separator":"e"}',   // refused
    '{"a":"x","b":"1","c":"1"}',
    '{"a":"1","b":"1e200","c":"1"}',
    '{"a":"1","b":"2","c":"1"}',
    '{"a":"1","b":"0","c":"1"}',
    '{"a":"1","b":"1e309","c":"1"}',
    '{"a":"1","b":"5"}',
    '{"a":"1","b":"5","c":"6","format":"3ff0000000000000"}',
    '{"parse":"1.5"}',
    '{"format":"3ff8000000000000","separator":","}',
    '{"a":"٣","b":"1","c":"1"}',
  ];
  const expected = nativeAnswers(lines);
  const answered = await page.evaluate((all) => all.map((line) =>
    [window.kvur.answer(line), window.kvur.answer(new TextEncoder().encode(line))]), lines);
  const entries = (answer) => Object.entries(answer);
  assert.deepEqual(answered.map(([text]) => entries(text)), expected.map(entries));
  assert.deepEqual(answered.map(([, bytes]) => entries(bytes)), expected.map(entries));
  assert.deepEqual(errors, []);
});

// A browser without WebAssembly's string builtins: the page then makes its
// strings from arrays of character codes.
const withoutStringBuiltins = (page) => page.evaluateOnNewDocument(() => {
  const { compile } = WebAssembly;
  WebAssembly.compile = (bytes, options) => compile(bytes);
});

test('a result of hundreds of kilobytes is answered whole, with and without string builtins', { timeout: 60_000 }, async () => {
  const requests = [
    { a: 'x'.repeat(300000), b: '1', c: '1' },  // its message
    { a: '1', b: `${'0'.repeat(150000)}5`, c: '6' },  // its report
  ];
  const expected = nativeAnswers(requests.map((request) => JSON.stringify(request)));
  for (const before of [undefined, withoutStringBuiltins]) {
    const { page, errors } = await openPage(served.browser, served.url, { before });
    const answered = await page.evaluate((all) => all.flatMap((request) =>
      [window.kvur.answer(request), window.kvur.answer(JSON.stringify(request))]), requests);
    assert.deepEqual(answered, expected.flatMap((answer) => [answer, answer]));
    assert.deepEqual(errors, []);
    await page.close();
  }
});
