// SPDX-License-Identifier: MIT
// The site's server: the loopback address only, files below its folder
// only, an answer to every request, compressed as the client asks.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { closeSync, constants, mkdtempSync, mkdirSync, openSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { Agent, request } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { encodingFor, segmentsOf, serve } from '../../web/serve.mjs';

let dir;
let server;

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'kvur-serve-'));
  mkdirSync(join(dir, 'site/page'), { recursive: true });
  writeFileSync(join(dir, 'site/index.html'), '<p>kvur</p>');
  writeFileSync(join(dir, 'site/page/main.js'), 'export {};');
  writeFileSync(join(dir, 'site/m.wasm'), Buffer.from([0, 97, 115, 109]));
  writeFileSync(join(dir, 'site/page/long.js'), 'export const kvur = "kvur";\n'.repeat(200));
  writeFileSync(join(dir, 'site/swapped.txt'), 'insides');  // as long as secret.txt
  writeFileSync(join(dir, 'secret.txt'), 'outside');
  symlinkSync(join(dir, 'secret.txt'), join(dir, 'site/link.txt'));
  // FIFOs outside the folder and in it, reached by name, through a link to
  // each and through a link to the folder outside.
  mkdirSync(join(dir, 'outside'));
  execFileSync('mkfifo', [join(dir, 'outside/pipe'), join(dir, 'site/pipe')]);
  symlinkSync(join(dir, 'outside/pipe'), join(dir, 'site/pipe-link'));
  symlinkSync(join(dir, 'outside'), join(dir, 'site/outside-link'));
  symlinkSync('page/main.js', join(dir, 'site/inside-link.js'));
  server = await serve(join(dir, 'site'), 0);
});
after(() => {
  server?.close();
  rmSync(dir, { recursive: true, force: true });
});

// The raw path goes out as written, not normalised by a URL parser.
function get(path, { method = 'GET', headers = {}, agent } = {}) {
  return new Promise((resolve, reject) => {
    const sent = request({ host: '127.0.0.1', port: server.address().port, path, method, headers, agent }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => {
        const bytes = Buffer.concat(chunks);
        resolve({ status: response.statusCode, type: response.headers['content-type'], headers: response.headers,
          bytes, body: bytes.toString() });
      });
    });
    sent.on('error', reject);
    sent.end();
  });
}

// The status that answers a request target no HTTP client would send.
function statusOfRaw(target) {
  return new Promise((resolve, reject) => {
    const socket = connect(server.address().port, '127.0.0.1', () => {
      socket.write(`GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`);
    });
    let answer = '';
    socket.on('data', (chunk) => { answer += chunk; });
    socket.on('end', () => resolve(Number(answer.split(' ')[1])));
    socket.on('error', reject);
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
    ['/inside-link.js', 200, 'text/javascript; charset=utf-8', 'export {};'],
    ['/page/./main.js', 200, 'text/javascript; charset=utf-8', 'export {};'],
    ['/page%5cmain.js', 404],
    ['/..%5csecret.txt', 404],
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
  assert.equal((await get('/', { method: 'POST' })).status, 405);
});

// A writer that opens a FIFO waits in the kernel until a reader opens it:
// while it waits there, nothing has opened the FIFO for reading.
function blockedWriter(fifo) {
  const writer = spawn('sh', ['-c', 'exec 3>"$1"; echo released', 'sh', fifo], { stdio: ['ignore', 'pipe', 'inherit'] });
  const waiting = () => readFileSync(`/proc/${writer.pid}/wchan`, 'utf8') === 'wait_for_partner';
  return { writer, waiting };
}

test('nothing but a regular file below the folder is opened: FIFOs, devices and files outside are refused first', async () => {
  const writers = ['outside/pipe', 'site/pipe'].map((fifo) => ({ fifo, ...blockedWriter(join(dir, fifo)) }));
  try {
    for (const { fifo, waiting } of writers) {
      for (let tries = 0; !waiting(); tries++) {
        assert.ok(tries < 1000, `the writer of ${fifo} never waited in the kernel (/proc/PID/wchan)`);
        await new Promise((resolve) => setTimeout(resolve, 10));
      }
    }
    const depth = dir.split('/').length + 1;
    const cases = [
      '/pipe', '/pipe-link', '/outside-link/pipe', '/..%2foutside%2fpipe', '/page/..%2f..%2foutside/pipe',
      `/${'..%2f'.repeat(depth)}etc%2fpasswd`, `/${'..%2f'.repeat(depth)}dev%2fzero`, '/..%2f..%2f..%2f..%2f..%2fproc/self/mem',
    ];
    for (const path of cases) {
      const answer = await get(path);
      assert.equal(answer.status, 404, path);
      assert.ok(!answer.body.includes('root:'), path);
    }
    for (const { fifo, waiting } of writers) assert.ok(waiting(), `${fifo} was opened`);
    // The writers were waiting for a reader: one releases them.
    for (const { fifo, writer } of writers) {
      const released = new Promise((resolve) => writer.stdout.once('data', (line) => resolve(String(line))));
      const reader = openSync(join(dir, fifo), constants.O_RDONLY | constants.O_NONBLOCK);
      assert.equal(await released, 'released\n', fifo);
      closeSync(reader);
    }
  } finally {
    for (const { writer } of writers) writer.kill();
  }
});

test('a request path with a ".." segment, a NUL or a backslash names nothing', () => {
  const cases = [
    ['/page/main.js', ['page', 'main.js']],
    ['/', []],
    ['//page/./main.js', ['page', 'main.js']],
    ['/..', null],
    ['/page/../../etc/passwd', null],
    ['/a/..', null],
    ['/..x/y..', ['..x', 'y..']],
    ['/a\0b', null],
    ['/..\\etc', null],
    ['/a\\b', null],
  ];
  for (const [decoded, segments] of cases) assert.deepEqual(segmentsOf(decoded), segments, decoded);
});

test('every request target gets an answer, and the server goes on', async () => {
  const cases = [
    ['//[', 404],
    ['http://[', 400],
    ['//a:b@[::1', 404],
    ['http://a:b@[::1/', 400],
    ['nothing', 400],
    ['http://127.0.0.1/index.html', 200],
  ];
  for (const [target, status] of cases) {
    assert.equal(await statusOfRaw(target), status, target);
  }
  assert.equal((await get('/')).body, '<p>kvur</p>');
});

// A link to the file outside is renamed over a served file and a regular
// file back, over and over, while the file is asked for. Each stays a
// millisecond: a request's steps (the real path, the status, the open)
// then often fall within one regular file's time, as the second check
// needs, however slowly a busy machine runs them, and many still straddle
// a swap.
test('a link swapped in while the file is served never hands out the file outside', async () => {
  const swapper = spawn(process.execPath, ['-e', `
    const { renameSync, symlinkSync, writeFileSync } = require('node:fs');
    const [dir] = process.argv.slice(1);
    const pause = new Int32Array(new SharedArrayBuffer(4));
    process.stdout.write('ready\\n');
    for (;;) {
      symlinkSync(dir + '/secret.txt', dir + '/link');
      renameSync(dir + '/link', dir + '/site/swapped.txt');
      Atomics.wait(pause, 0, 0, 1);
      writeFileSync(dir + '/file', 'insides');
      renameSync(dir + '/file', dir + '/site/swapped.txt');
      Atomics.wait(pause, 0, 0, 1);
    }`, dir], { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve) => swapper.stdout.once('data', resolve));
  const agent = new Agent({ keepAlive: true, maxSockets: 8 });
  const seen = new Map();
  try {
    for (let round = 0; round < 500; round++) {
      const answers = await Promise.all(Array.from({ length: 8 }, () => get('/swapped.txt', { agent })));
      for (const answer of answers) {
        const key = `${answer.status} ${answer.body}`;
        seen.set(key, (seen.get(key) ?? 0) + 1);
      }
    }
  } finally {
    swapper.kill();
    agent.destroy();
  }
  const outside = [...seen.keys()].filter((key) => key.includes('outside'));
  assert.deepEqual(outside, [], JSON.stringify(Object.fromEntries(seen)));
  assert.ok(seen.get('200 insides') > 0, JSON.stringify(Object.fromEntries(seen)));
});

test('sends brotli or gzip as the client asks, the plain file to one that does not ask', async () => {
  const file = 'export const kvur = "kvur";\n'.repeat(200);
  const decoders = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (bytes) => bytes };
  const cases = [
    [undefined, undefined],
    ['gzip, deflate', 'gzip'],
    ['gzip, deflate, br', 'br'],
    ['br;q=0, gzip;q=0.5', 'gzip'],
    ['*', 'br'],
    ['identity', undefined],
    ['gzip;q=0', undefined],
  ];
  for (const [accepted, encoding] of cases) {
    const headers = accepted === undefined ? {} : { 'Accept-Encoding': accepted };
    const answer = await get('/page/long.js', { headers });
    assert.equal(answer.status, 200, accepted);
    assert.equal(answer.headers['content-encoding'], encoding, accepted);
    assert.equal(answer.headers.vary, 'Accept-Encoding', accepted);
    assert.equal(Number(answer.headers['content-length']), answer.bytes.length, accepted);
    assert.equal(decoders[encoding](answer.bytes).toString(), file, accepted);
    if (encoding) assert.ok(answer.bytes.length < file.length / 10, accepted);
    const head = await get('/page/long.js', { method: 'HEAD', headers });
    assert.equal(head.headers['content-length'], answer.headers['content-length'], accepted);
    assert.equal(head.headers['content-encoding'], encoding, accepted);
  }
  // A file that compression makes no smaller goes out as it is.
  const small = await get('/m.wasm', { headers: { 'Accept-Encoding': 'br, gzip' } });
  assert.deepEqual([small.headers['content-encoding'], [...small.bytes]], [undefined, [0, 97, 115, 109]]);
  assert.equal(encodingFor('GZIP;Q=1'), 'gzip');
  assert.equal(encodingFor('br;q=abc'), null);
});
