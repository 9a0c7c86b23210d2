// SPDX-License-Identifier: MIT
// The service worker: the whole site in one cache, filled on the first
// visit, so that the page works with the server gone. Every build names
// its files, each with its digest, and a digest of them all below
// (scripts/web.sh writes them); a new digest is a new cache, and the old
// one goes once the new one is whole.
const site = { version: '@VERSION@', files: { @FILES@ } };
const cacheName = `kvur-${site.version}`;

// What the page has just loaded is taken from the browser's own cache, not
// downloaded again, when it is this build's file; else from the server.
function fetchFile(file) {
  const integrity = site.files[file];
  return fetch(file, { cache: 'force-cache', integrity })
    .catch(() => fetch(file, { cache: 'reload', integrity }))
    .then((response) => {
      if (!response.ok) throw new Error(`${file}: ${response.status}`);
      return response;
    });
}

self.addEventListener('install', (event) => {
  const files = Object.keys(site.files);
  event.waitUntil(
    Promise.all([caches.open(cacheName), Promise.all(files.map(fetchFile))])
      .then(([cache, responses]) => Promise.all(responses.map((response, i) => cache.put(files[i], response))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name !== cacheName).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// The file of the site that a request names ('./' for the folder itself),
// or undefined for one that is not among them.
//   …/page/main.js?v=2 → 'page/main.js'   …/ → './'   …/icons/kvur-192.png → undefined
function fileOf(request) {
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  const { scope } = self.registration;
  if (!url.href.startsWith(scope)) return undefined;
  const file = url.href.slice(scope.length) || './';
  return Object.hasOwn(site.files, file) ? file : undefined;
}

// A body's digest in the form of the subresource integrity of the list.
async function digestOf(response) {
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  return `sha256-${btoa(String.fromCharCode(...hash))}`;
}

// A file of the site from the cache when what the cache holds is this
// build's file, byte for byte; else (an entry damaged on the disk, or
// gone) from the server with its digest checked, and put back. What is
// not among the files comes from the cache or else the network.
async function answer(request) {
  const cache = await caches.open(cacheName);
  const cached = await cache.match(request, { ignoreSearch: true });
  const file = fileOf(request);
  if (file === undefined) return cached ?? fetch(request);
  if (cached && (await digestOf(cached)) === site.files[file]) return cached;
  const fetched = await fetch(file, { cache: 'reload', integrity: site.files[file] });
  if (fetched.ok) await cache.put(file, fetched.clone());
  return fetched;
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(answer(event.request));
});
