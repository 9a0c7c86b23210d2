// SPDX-License-Identifier: MIT
// The site's static server, on the loopback address only:
//   node web/serve.mjs DIR [--port N]   → serves DIR at http://127.0.0.1:N/ (8080)
// and, for the tests and benchmarks, serve(dir, port) → the listening server
// (port 0: any free one; its `compressed` resolves once every file is
// compressed ahead). GET and HEAD of regular files below DIR; "/" and
// every folder answer with their index.html; a path that leaves DIR, even
// through a link, is not found, and nothing but a regular file below DIR
// is ever opened; a request target that is no URL is a bad request. Files
// go out brotli- or gzip-compressed when the client asks for that and it
// makes them smaller.
import { constants, realpathSync } from 'node:fs';
import { lstat, open, readdir, realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { brotliCompress, constants as zlib, gzip } from 'node:zlib';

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

// Each file is compressed once per version and kept, so the strongest
// settings cost only the first request.
const compressors = {
  br: (bytes) => promisify(brotliCompress)(bytes, {
    params: { [zlib.BROTLI_PARAM_QUALITY]: zlib.BROTLI_MAX_QUALITY, [zlib.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }),
  gzip: (bytes) => promisify(gzip)(bytes, { level: zlib.Z_BEST_COMPRESSION }),
};

// The encoding to send for an Accept-Encoding header: brotli before gzip,
// neither when the client names neither (nor "*") with a weight above 0.
export function encodingFor(accepted = '') {
  const weights = new Map();
  for (const item of accepted.split(',')) {
    const [name, ...parameters] = item.trim().toLowerCase().split(';').map((part) => part.trim());
    const weight = parameters.find((parameter) => parameter.startsWith('q='));
    weights.set(name, weight === undefined ? 1 : Number(weight.slice(2)));
  }
  return Object.keys(compressors).find((name) => (weights.get(name) ?? weights.get('*') ?? 0) > 0) ?? null;
}

// The path of a request target, or null when the target is no URL. An
// origin-form target is a path even where it begins with "//".
function pathOf(target) {
  try {
    return new URL(target.startsWith('/') ? `http://127.0.0.1${target}` : target).pathname;
  } catch {
    return null;
  }
}

// The segments of a decoded request path, or null for a path that could
// name something outside the folder or a name no file here has: a ".."
// segment, a NUL, a backslash (a separator to other systems).
//   "/page/main.js" → ["page", "main.js"]   "/..%2fetc" decoded "/../etc" → null
export function segmentsOf(decoded) {
  if (/[\0\\]/.test(decoded)) return null;
  const segments = decoded.split('/').filter((segment) => segment !== '' && segment !== '.');
  return segments.includes('..') ? null : segments;
}

// Each step of a walk below the folder is taken from the descriptor of the
// folder above it, through its /proc/self/fd entry, with O_NOFOLLOW: a
// link swapped in after the real path was read makes the open fail, never
// lead it outside.
const beneath = (fd, name) => `/proc/self/fd/${fd}/${name}`;
const folderFlags = constants.O_RDONLY | constants.O_DIRECTORY | constants.O_NOFOLLOW;

// The regular file at `segments` (no links among them) below the folder
// `root`, opened, with its status; null for anything else. Nothing that is
// not a regular file is opened (a FIFO opened for reading would release a
// writer waiting on it, a device could block or have effects): its status
// is read first, the file then opened without blocking and its descriptor's
// status held against what was read.
async function openRegular(root, segments) {
  let folder = await open(root, folderFlags);
  try {
    for (const name of segments.slice(0, -1)) {
      const next = await open(beneath(folder.fd, name), folderFlags);
      await folder.close();
      folder = next;
    }
    const path = beneath(folder.fd, segments.at(-1));
    const seen = await lstat(path, { bigint: true });
    if (!seen.isFile()) return null;
    const handle = await open(path, constants.O_RDONLY | constants.O_NONBLOCK | constants.O_NOFOLLOW);
    const status = await handle.stat({ bigint: true });
    if (status.isFile() && status.dev === seen.dev && status.ino === seen.ino) return { handle, status };
    await handle.close();
    return null;
  } finally {
    await folder.close();
  }
}

// `relative` (segments below `root`) opened when it is a regular file whose
// real path lies below `root`, with that real path and its status; a
// folder stands for its index.html. Links are resolved without opening
// anything, and a real path outside the folder is refused before any
// open.
async function openBelow(root, relative) {
  const below = (path) => path.startsWith(root + sep);
  let real = await realpath(join(root, ...relative));
  if (real === root || (below(real) && (await stat(real)).isDirectory())) real = await realpath(join(real, 'index.html'));
  if (!below(real)) return null;
  const file = await openRegular(root, real.slice(root.length + 1).split(sep));
  return file && { ...file, real };
}

// The regular file that `pathname` names inside `root` (a real path),
// opened, or null.
async function fileFor(root, pathname) {
  let segments;
  try {
    segments = segmentsOf(decodeURIComponent(pathname));
  } catch {
    return null;
  }
  if (segments === null) return null;
  try {
    return await openBelow(root, segments);
  } catch {
    return null;
  }
}

// A file's bytes and its compressed forms, read and made once for each
// version of it (its inode, size and time of modification), by its real
// path.
class Contents {
  #byPath = new Map();

  async bytes(file, encoding) {
    const { ino, size, mtimeNs } = file.status;
    const version = `${ino}:${size}:${mtimeNs}`;
    let entry = this.#byPath.get(file.real);
    if (entry?.version !== version) {
      entry = { version, identity: file.handle.readFile() };
      this.#byPath.set(file.real, entry);
    }
    try {
      const identity = await entry.identity;
      if (encoding === null) return { bytes: identity, encoding: null };
      entry[encoding] ??= compressors[encoding](identity);
      const compressed = await entry[encoding];
      return compressed.length < identity.length ? { bytes: compressed, encoding } : { bytes: identity, encoding: null };
    } catch (failure) {
      // A failed read is tried again by the next request.
      if (this.#byPath.get(file.real) === entry) this.#byPath.delete(file.real);
      throw failure;
    }
  }

  // Every file below `root` compressed ahead, one after the other, so that
  // a first visit waits for no compression and the server for no burst.
  async compressAll(root) {
    for (const name of await readdir(root, { recursive: true })) {
      const file = await openBelow(root, name.split(sep)).catch(() => null);
      if (file === null) continue;
      try {
        if (file.status.isFile()) for (const encoding of Object.keys(compressors)) await this.bytes(file, encoding);
      } catch {
        // asked for, it is read again and its failure answered
      } finally {
        await file.handle.close();
      }
    }
  }
}

async function answer(root, contents, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const pathname = pathOf(request.url);
  if (pathname === null) {
    response.writeHead(400, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Bad request\n');
    return;
  }
  const file = await fileFor(root, pathname);
  if (file === null) {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found\n');
    return;
  }
  let sent;
  try {
    sent = await contents.bytes(file, encodingFor(request.headers['accept-encoding']));
  } finally {
    await file.handle.close();
  }
  response.writeHead(200, {
    'Content-Type': types[extname(file.real)] ?? 'application/octet-stream',
    'Content-Length': sent.bytes.length,
    ...(sent.encoding && { 'Content-Encoding': sent.encoding }),
    Vary: 'Accept-Encoding',
    // Always asked again, so that a new build reaches the service worker.
    'Cache-Control': 'no-cache',
    'X-Content-Type-Options': 'nosniff',
  });
  response.end(request.method === 'HEAD' ? undefined : sent.bytes);
}

export function serve(dir, port) {
  const root = realpathSync(dir);
  const contents = new Contents();
  const server = createServer((request, response) => {
    answer(root, contents, request, response).catch(() => {
      if (response.headersSent) response.destroy();
      else response.writeHead(500, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Cannot read the file\n');
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.compressed = contents.compressAll(root).catch(() => {});
      resolve(server);
    });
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
