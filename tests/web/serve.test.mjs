// SPDX-License-Identifier: MIT
// The site's server: the loopback address only, files below its folder only.
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { serve } from '../../web/serve.mjs';

let dir;
let server;

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'kvur-serve-'));
  mkdirSync(join(dir, 'site/page'), { recursive: true });
  writeFileSync(join(dir, 'site/index.html'), '<p>kvur</p>');
  writeFileSync(join(dir, 'site/page/main.js'), 'export {};');
  writeFileSync(join(dir, 'site/m.wasm'), Buffer.from([0, 97, 115, 109]));
  writeFileSync(join(dir, 'secret.txt'), 'outside');
  symlinkSync(join(dir, 'secret.txt'), join(dir, 'site/link.txt'));
  server = await serve(join(dir, 'site'), 0);
});
after(() => {
  server?.close();
  rmSync(dir, { recursive: true, force: true });
});

// The raw path goes out as written, not normalised by a URL parser.
function get(path, method = 'GET') {
  return new Promise((resolve, reject) => {
    const sent = request({ host: '127.0.0.1', port: server.address().port, path, method }, (response) => {
      let body = '';
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => resolve({ status: response.statusCode, type: response.headers['content-type'], body }));
    });
    sent.on('error', reject);
    sent.end();
  });
}

test('listens on 127.0.0.1 only', () => {
  assert.equal(server.address().address, '127.0.0.1');
});

test('serves the files of its folder with their types, and nothing else', async () => {
  const cases = [
    ['/', 200, 'text/html; charset=utf-8', '<p>kvur</p>'],
    ['/index.html?x=1', 200, 'text/html; charset=utf-8', '<p>kvur</p>'],
    ['/page/', 404],
    ['/page/main.js', 200, 'text/javascript; charset=utf-8', 'export {};'],
    ['/m.wasm', 200, 'application/wasm'],
    ['/missing.js', 404],
    ['/../secret.txt', 404],
    ['/..%2fsecret.txt', 404],
    ['/page/..%2f..%2fsecret.txt', 404],
    ['/link.txt', 404],
    ['/%00', 404],
    ['/%zz', 404],
  ];
  for (const [path, status, type, body] of cases) {
    const answer = await get(path);
    assert.equal(answer.status, status, path);
    if (type) assert.equal(answer.type, type, path);
    if (body) assert.equal(answer.body, body, path);
    assert.ok(!answer.body.includes('outside'), path);
  }
  assert.equal((await get('/', 'POST')).status, 405);
});
