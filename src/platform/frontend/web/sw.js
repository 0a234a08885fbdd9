// The page's service worker: it keeps this build's files in a cache named
// for the build, so that the page opens with the network gone, and serves
// them from there. A new build is a new worker (this file changes with
// every build): it fetches its whole set of files into its own cache, takes
// over, and deletes the caches of earlier builds. The page that is open
// keeps the files it loaded; the next load is the new build's, whole. A
// page's files are named by their content, so one build's page never asks
// for another build's program.
'use strict';
const cacheName = 'kosmora-@KOSMORA_SITE_VERSION@';
// Relative to this worker, which lies beside index.html.
const files = [
@KOSMORA_SITE_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Asked of the server again, not taken from the browser's own cache,
    // which may still hold an earlier build's index.html.
    await cache.addAll(files.map((file) => new Request(file, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('kosmora-') && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    // The page's folder itself is its index.html.
    const scope = new URL('./', self.location.href).pathname;
    const key = request.mode === 'navigate' && url.pathname === scope ? 'index.html' : request;
    const kept = await cache.match(key, { ignoreSearch: true });
    return kept || fetch(request);
  })());
});
