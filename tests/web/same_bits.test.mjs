// SPDX-License-Identifier: MIT
// Same bits: the cross check's requests answered by window.kvur.answer in
// the page and by the native kvur-cli --batch agree field for field, on
// every request. The native build is KVUR_NATIVE_BUILD (build/test); the
// count of generated requests is KVUR_CROSS_REQUESTS, as in the cross check.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';
import { kvurCli, nativeBuild, nativeEnvironment, openPage, servedSite } from './browser.mjs';

const count = process.env.KVUR_CROSS_REQUESTS ?? '120000';
const strictUtf8 = new TextDecoder('utf-8', { fatal: true });

const served = servedSite();

function lines(bytes) {
  const all = [];
  for (let start = 0, end; (end = bytes.indexOf(10, start)) >= 0; start = end + 1) all.push(bytes.subarray(start, end));
  return all;
}

// A line that is a JSON object, written as JSON.stringify writes it, goes to
// the page as that object; any other (malformed JSON, not an object, not
// UTF-8, or spelt otherwise, so that the columns in a message would differ)
// as its bytes.
function asRequest(line) {
  try {
    const text = strictUtf8.decode(line);
    const value = JSON.parse(text);
    const isObject = value !== null && typeof value === 'object' && !Array.isArray(value);
    if (isObject && JSON.stringify(value) === text) return { object: value };
  } catch {
    // not JSON, or not UTF-8
  }
  return { bytes: Buffer.from(line).toString('base64') };
}

// A browser without WebAssembly's string builtins, as older engines are:
// the compile option that asks for them is dropped, and the page makes the
// strings of its results the other way.
const withoutStringBuiltins = (page) => page.evaluateOnNewDocument(() => {
  const { compile } = WebAssembly;
  WebAssembly.compile = (bytes, options) => {
    if (options?.builtins) window.stringBuiltinsDropped = true;
    return compile(bytes);
  };
});

for (const [browser, before] of [['', undefined], [', without string builtins', withoutStringBuiltins]]) {
  const name = `the page answers the cross-check requests exactly as kvur-cli --batch${browser}`;
  test(name, { timeout: 600_000 }, async () => {
    const requestFile = execFileSync(join(nativeBuild, 'tests/cross/kvur-make-requests'), [count], { maxBuffer: 1 << 30 });
    const nativeAnswers = execFileSync(kvurCli, ['--batch'], {
      input: requestFile,
      env: nativeEnvironment,
      maxBuffer: 1 << 30,
    });
    const requests = lines(requestFile).map(asRequest);
    const expected = lines(nativeAnswers).map((line) => JSON.parse(line.toString('utf8')));
    assert.equal(expected.length, requests.length);
    const objects = requests.filter((request) => request.object).length;
    assert.ok(objects > 0.99 * requests.length, `${objects} of ${requests.length} requests are objects`);

    const { page, errors } = await openPage(served.browser, served.url, { before });
    if (before) assert.equal(await page.evaluate(() => window.stringBuiltinsDropped), true);
    const answered = [];
    for (let at = 0; at < requests.length; at += 10000) {
      const chunk = requests.slice(at, at + 10000);
      answered.push(...(await page.evaluate((batch) => batch.map((request) => window.kvur.answer(
        request.object ?? Uint8Array.from(atob(request.bytes), (c) => c.charCodeAt(0)))), chunk)));
    }
    const differing = [];
    for (const [i, answer] of answered.entries()) {
      try {
        assert.deepStrictEqual(Object.entries(answer), Object.entries(expected[i]));
      } catch {
        differing.push(`line ${i + 1}: ${JSON.stringify(requests[i]).slice(0, 200)}\n  native: ${JSON.stringify(
          expected[i]).slice(0, 200)}\n  page:   ${JSON.stringify(answer).slice(0, 200)}`);
      }
    }
    assert.equal(answered.length, expected.length);
    assert.deepEqual(differing.slice(0, 5), [], `${differing.length} of ${expected.length} answers differ`);
    assert.deepEqual(errors, []);
    console.log(`same bits${browser}: ${expected.length} requests, ${objects} as objects, 0 differ`);
  });
}
