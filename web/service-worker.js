// The page's service worker: it keeps the reader and the sample issue in a
// cache, so that a page the browser installed opens without a network. It
// answers for the site's own files only (SHELL, and the gzip copies of those
// in PACKED), asking the network first, so a new build is seen at once; the
// cache answers only when the network cannot.
// Nothing else is kept: another issue read through ?issue= or any other file
// of the site goes to the network as if there were no worker.
'use strict';

// A new name whenever what the cache holds changes; a worker drops every other
// cache when it takes over, with whatever an older worker kept.
const CACHE = 'quintaro-11';
const SHELL = ['./', 'index.html', 'page.css', 'embed.css', 'embed.html', 'manifest.webmanifest',
  'page.js', 'display.js', 'downloads.js', 'drop_rules.js', 'event_kinds.js', 'input.js', 'issue_archive.js',
  'issue_files.js', 'keys.js', 'lamps.js', 'loading.js', 'messages.js', 'pc_worker.js', 'picture.js', 'picture_worker.js',
  'program.js', 'screen_text.js', 'spoken.js', 'state.js', 'status.js',
  'quintaro.js', 'quintaro.wasm',
  'quintaro-record.js', 'quintaro-record.wasm', 'quintaro-192.png', 'quintaro-512.png',
  'issue/ART.ZIP', 'issue/GFX.DAT', 'issue/GFX.FAT', 'issue/NFO.COM'];
// The files the build writes a gzip copy of (NAME.gz). A browser that can
// unpack gzip has the page ask for the copy, so that is the form kept: the
// issue in about a quarter of its plain bytes.
const PACKED = ['issue/ART.ZIP', 'issue/GFX.DAT', 'issue/GFX.FAT', 'issue/NFO.COM'];
// Both forms are answered for, as the page asks for either.
const ANSWERED = [...SHELL, ...PACKED.map((file) => `${file}.gz`)];
// The sample issue's text edition, for reading without the picture, offline
// too: its index, and every page and picture the index links.
const EDITION = 'edition/';
const EDITION_FILE = /^[A-Za-z0-9][A-Za-z0-9._-]*$/;

// The address a request is kept under: one of ANSWERED, without the query
// (the page's address may carry ?issue= or ?record: the page is the same);
// null for anything else.
function shellAddress(url) {
  const address = new URL(url);
  address.search = '';
  address.hash = '';
  const wanted = address.href;
  const edition = new URL(EDITION, self.registration.scope).href;
  if (wanted.startsWith(edition) && EDITION_FILE.test(wanted.slice(edition.length))) return wanted;
  return ANSWERED.map((file) => new URL(file, self.registration.scope).href)
    .find((href) => href === wanted) || null;
}

// Keeps one file of SHELL in the form the page will ask for: the gzip copy
// where the page can unpack it, the plain file otherwise or when the site was
// built without copies. A file the site lacks (an issue without NFO.COM) is
// left out, not fatal.
function keep(cache, file) {
  const plain = () => cache.add(file);
  const kept = PACKED.includes(file) && 'DecompressionStream' in self
    ? cache.add(`${file}.gz`).catch(plain) : plain();
  return kept.catch(() => {});
}

// The edition's index and what it links, by names of its own folder only; a
// site without an edition keeps none.
async function keepEdition(cache) {
  try {
    const index = `${EDITION}index.html`;
    await cache.add(index);
    const text = await (await cache.match(new URL(index, self.registration.scope).href)).text();
    const linked = new Set(Array.from(text.matchAll(/(?:href|src)="([^"#?]+)/g), (match) => match[1])
      .filter((name) => EDITION_FILE.test(name)));
    await Promise.all([...linked].map((name) => cache.add(EDITION + name).catch(() => {})));
  } catch {
    // No edition, or no index to read: the reader is kept all the same.
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all([...SHELL.map((file) => keep(cache, file)), keepEdition(cache)]))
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
