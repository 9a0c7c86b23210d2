// SPDX-License-Identifier: MIT
// The site's static server, on the loopback address only:
//   node web/serve.mjs DIR [--port N]   → serves DIR at http://127.0.0.1:N/ (8080)
// and, for the tests and benchmarks, serve(dir, port) → the listening server
// (port 0: any free one). GET and HEAD of regular files below DIR; "/" and
// every folder answer with their index.html; a path that leaves DIR, even
// through a link, is not found.
import { createReadStream, realpathSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ttf': 'font/ttf',
};

// The file that `pathname` names inside `root` (a real path), or null.
function fileFor(root, pathname) {
  let decoded;
  try {
    decoded = decodeURIComponent(pathname);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  try {
    let file = realpathSync(join(root, decoded));
    if (file !== root && !file.startsWith(root + sep)) return null;
    if (statSync(file).isDirectory()) file = realpathSync(join(file, 'index.html'));
    if (!file.startsWith(root + sep) || !statSync(file).isFile()) return null;
    return file;
  } catch {
    return null;
  }
}

function answer(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const file = fileFor(root, new URL(request.url, 'http://127.0.0.1').pathname);
  if (file === null) {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found\n');
    return;
  }
  response.writeHead(200, {
    'Content-Type': types[extname(file)] ?? 'application/octet-stream',
    'Content-Length': statSync(file).size,
    // Always asked again, so that a new build reaches the service worker.
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
  });
  if (request.method === 'HEAD') {
    response.end();
    return;
  }
  createReadStream(file).on('error', () => response.destroy()).pipe(response);
}

export function serve(dir, port) {
  const root = realpathSync(dir);
  const server = createServer((request, response) => answer(root, request, response));
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

function parsePort(args) {
  const at = args.indexOf('--port');
  if (at < 0) return 8080;
  const port = Number(args[at + 1]);
  if (!Number.isInteger(port) || port < 1 || port > 65535) {
    throw new Error(`--port takes a number from 1 to 65535, not ${args[at + 1] ?? 'nothing'}`);
  }
  return port;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  try {
    const [dir, ...rest] = process.argv.slice(2);
    if (!dir) throw new Error('usage: node web/serve.mjs DIR [--port N]');
    const server = await serve(dir, parsePort(rest));
    console.log(`kvur: serving ${dir} at http://127.0.0.1:${server.address().port}/`);
  } catch (failure) {
    console.error(`kvur: ${failure.message}`);
    process.exit(1);
  }
}
