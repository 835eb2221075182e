// The page's service worker: it keeps the reader and the sample issue in a
// cache, so that a page the browser installed opens without a network. It
// answers for the site's own files only (SHELL), asking the network first, so
// a new build is seen at once; the cache answers only when the network cannot.
// Nothing else is kept: another issue read through ?issue= or any other file
// of the site goes to the network as if there were no worker.
'use strict';

// A new name whenever SHELL changes; a worker drops every other cache when it
// takes over, with whatever an older worker kept.
const CACHE = 'quintaro-5';
const SHELL = ['./', 'index.html', 'page.css', 'manifest.webmanifest',
  'page.js', 'display.js', 'downloads.js', 'drop_rules.js', 'event_kinds.js', 'input.js', 'issue_files.js', 'keys.js',
  'loading.js', 'program.js', 'screen_text.js', 'state.js', 'status.js', 'quintaro.js', 'quintaro.wasm',
  'quintaro-record.js', 'quintaro-record.wasm', 'quintaro-192.png', 'quintaro-512.png',
  'issue/ART.ZIP', 'issue/GFX.DAT', 'issue/GFX.FAT', 'issue/NFO.COM'];

// The address a request is kept under: one of SHELL's, without the query
// (the page's address may carry ?issue= or ?record: the page is the same);
// null for anything else.
function shellAddress(url) {
  const address = new URL(url);
  address.search = '';
  address.hash = '';
  const wanted = address.href;
  return SHELL.map((file) => new URL(file, self.registration.scope).href)
    .find((href) => href === wanted) || null;
}

// A file the site lacks (an issue without NFO.COM) is left out, not fatal.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(SHELL.map((url) => cache.add(url).catch(() => {}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  const address = request.method === 'GET' ? shellAddress(request.url) : null;
  if (!address) return;
  event.respondWith(fetch(request)
    .then((response) => {
      if (response.ok && response.type === 'basic') {
        const copy = response.clone();
        event.waitUntil(caches.open(CACHE).then((cache) => cache.put(address, copy)));
      }
      return response;
    })
    .catch(() => caches.match(address).then((cached) => cached || Response.error())));
});
