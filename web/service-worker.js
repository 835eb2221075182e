// The page's service worker: it keeps the reader and the sample issue in a
// cache, so that a page the browser installed opens without a network. Every
// request goes to the network first, so a new build is seen at once; the cache
// answers only when the network cannot.
'use strict';

const CACHE = 'quintaro';
const SHELL = ['./', 'index.html', 'page.css', 'manifest.webmanifest',
  'page.js', 'display.js', 'downloads.js', 'event_kinds.js', 'input.js', 'issue_files.js', 'keys.js',
  'loading.js', 'program.js', 'screen_text.js', 'state.js', 'status.js', 'quintaro.js', 'quintaro.wasm', 'quintaro-192.png', 'quintaro-512.png',
  'issue/ART.ZIP', 'issue/GFX.DAT', 'issue/GFX.FAT', 'issue/NFO.COM'];

// A file the site lacks (an issue without NFO.COM) is left out, not fatal.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(SHELL.map((url) => cache.add(url).catch(() => {}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request)
    .then((response) => {
      if (response.ok) {
        const copy = response.clone();
        event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)));
      }
      return response;
    })
    // The page's address may carry ?issue= or ?record: the page is the same.
    .catch(() => caches.match(request, { ignoreSearch: true })
      .then((cached) => cached || Response.error())));
});
