// The page's service worker: keeps the page's files in a cache named after the build, so the
// game starts and plays without a network. A new build has a new name (the build writes it
// here, with the list of files): it fills its own cache on install, takes over at once, and
// deletes the caches of older builds. Requests for the page's files are answered from the
// cache (the page's address may carry options: ?scene=2 is the same page); everything else
// goes to the network.
'use strict';
const VERSION = '@VERSION@';
const CACHE = 'stomp-' + VERSION;
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Fetched anew (not from the browser's HTTP cache), so a build never mixes files.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('stomp-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

const scopePath = new URL(self.registration.scope).pathname;
const cached = new Set(FILES.map((f) => new URL(f, self.registration.scope).pathname));

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin || !cached.has(url.pathname)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(url.pathname === scopePath ? './' : url.pathname, { ignoreSearch: true });
    return hit || fetch(req);
  })());
});
