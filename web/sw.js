// SPDX-License-Identifier: MIT
// The service worker: the whole site in one cache, filled on the first
// visit, so that the page works with the server gone. Every build names
// its files and their digest below (scripts/web.sh writes them); a new
// digest is a new cache, and the old one goes once the new one is whole.
const site = { version: '@VERSION@', files: ['./', @FILES@] };
const cacheName = `kvur-${site.version}`;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(cacheName)
      .then((cache) => cache.addAll(site.files.map((file) => new Request(file, { cache: 'reload' }))))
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
