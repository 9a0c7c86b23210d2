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

// From the cache first; what it lacks from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches.open(cacheName).then((cache) =>
      cache.match(event.request, { ignoreSearch: true }).then((cached) => cached ?? fetch(event.request)),
    ),
  );
});
