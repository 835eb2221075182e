// The page's service worker (web/service-worker.js) in a stand-in of the
// browser's worker scope: what it keeps, what it answers for, and what it
// drops when it takes over. Run by node:
//   node service_worker_test.mjs PATH/TO/service-worker.js
import { readFileSync, readdirSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import vm from 'node:vm';

const SCOPE = 'https://site.test/reader/';
// The text edition's index links its pages and pictures, and perhaps what is
// not the edition's: only its own files are kept.
const EDITION_INDEX = 'edition/index.html';
const EDITION_LINKS = '<link href="style.css"><a href="01-liste.html">1</a> <a href="01-liste.txt">' +
  '<img src="23-fractal.png"> <a href="01-liste.html#top"> <a href="../index.html"> ' +
  '<a href="https://elsewhere.test/x.html"> <a href="/etc/passwd">';
const EDITION_KEPT = ['index.html', 'style.css', '01-liste.html', '01-liste.txt', '23-fractal.png']
  .map((file) => 'edition/' + file);

let failures = 0;
function check(condition, what) {
  if (!condition) {
    failures += 1;
    console.error('FAIL: ' + what);
  }
}

// The browser's parts the worker uses, holding their state in plain maps: a
// scope with or without DecompressionStream, and a site whose `missing` files
// (relative to SCOPE) answer 404.
function workerScope({ unpacks = false, missing = [] } = {}) {
  const handlers = {};
  const stores = new Map();  // cache name -> Map(url -> response)
  const network = { online: true, served: [] };
  const absent = new Set(missing.map((file) => new URL(file, SCOPE).href));
  const response = (url, status) => ({ ok: status === 200, status, type: 'basic', url,
    clone() { return { ...this, copy: true }; },
    text: async () => (url === href(EDITION_INDEX) ? EDITION_LINKS : '') });
  const fetch = async (request) => {
    const url = typeof request === 'string' ? new URL(request, SCOPE).href : request.url;
    if (!network.online) throw new TypeError('offline');
    if (absent.has(url.split('?')[0])) return response(url, 404);
    network.served.push(url);
    return response(url, 200);
  };
  const cacheOf = (store) => ({
    // As the browser's: an answer other than 2xx is refused, not kept.
    async add(url) {
      const answer = await fetch(url);
      if (!answer.ok) throw new TypeError(`${answer.url}: ${answer.status}`);
      store.set(answer.url, answer);
    },
    async put(url, value) { store.set(typeof url === 'string' ? url : url.url, value); },
    async keys() { return [...store.keys()]; },
    async match(url) { return store.get(url); },
  });
  const caches = {
    async open(name) {
      if (!stores.has(name)) stores.set(name, new Map());
      return cacheOf(stores.get(name));
    },
    async keys() { return [...stores.keys()]; },
    async delete(name) { return stores.delete(name); },
    async match(url) {
      for (const store of stores.values()) if (store.has(url)) return store.get(url);
      return undefined;
    },
  };
  const self = {
    registration: { scope: SCOPE },
    location: new URL(SCOPE + 'service-worker.js'),
    addEventListener(type, handler) { handlers[type] = handler; },
    skipWaiting: async () => {},
    clients: { claim: async () => {} },
  };
  const globals = { self, caches, fetch, URL, console,
    Response: { error: () => ({ ok: false, status: 0, type: 'error', url: '' }) } };
  if (unpacks) {
    // In a worker, `self` is the global scope: both see it.
    self.DecompressionStream = class DecompressionStream {};
    globals.DecompressionStream = self.DecompressionStream;
  }
  const context = vm.createContext(globals);
  vm.runInContext(readFileSync(process.argv[2], 'utf8'), context);
  return { context, handlers, stores, network };
}

// Dispatches an install, activate or fetch event; what it waited for and
// answered with.
async function dispatch(scope, type, request) {
  const waits = [];
  let answer = null;
  const event = { request, waitUntil: (promise) => waits.push(promise), respondWith: (promise) => { answer = promise; } };
  scope.handlers[type](event);
  const answered = answer === null ? null : await answer;
  await Promise.all(waits);
  return answered;
}

const get = (url) => ({ method: 'GET', url });
const keysOf = (scope) => [...scope.stores.values()].flatMap((store) => [...store.keys()]).sort();
const same = (a, b) => JSON.stringify([...a].sort()) === JSON.stringify([...b].sort());
const href = (file) => new URL(file, SCOPE).href;

// A worker installed and taken over from an older one, which left another
// cache with a stray answer in it.
async function installed(options) {
  const scope = workerScope(options);
  const old = await scope.context.caches.open('quintaro');
  await old.put(SCOPE + 'elsewhere/GFX.DAT', { stale: true });
  await dispatch(scope, 'install');
  await dispatch(scope, 'activate');
  return scope;
}

// The worker's own list of the site, which must hold every file the page loads
// from the source folder (a module left out breaks the page offline) and the
// sample issue.
const shell = vm.runInContext('SHELL', workerScope().context);
const pageFiles = readdirSync(dirname(process.argv[2]))
  .filter((file) => file !== basename(process.argv[2]) && /\.(html|css|js|webmanifest)$/.test(file));
// The programs program.js loads are built, not in the folder: their names
// are read from it, each a .js and its .wasm.
const programs = [...readFileSync(join(dirname(process.argv[2]), 'program.js'), 'utf8')
  .matchAll(/^const [A-Z]+ = '(quintaro[\w-]*)';$/gm)].flatMap(([, name]) => [`${name}.js`, `${name}.wasm`]);
check(programs.length === 4, `program.js names ${programs.length / 2} programs, not the reader and the recorder`);
for (const file of [...pageFiles, ...programs, 'issue/ART.ZIP', 'issue/GFX.DAT', 'issue/GFX.FAT'])
  check(shell.includes(file), `the worker's list leaves out ${file}`);

// The files the build writes a gzip copy of, beside them as NAME.gz.
const COPIED = ['issue/ART.ZIP', 'issue/GFX.DAT', 'issue/GFX.FAT', 'issue/NFO.COM'];
const gz = (file) => `${file}.gz`;

// What the worker keeps after it installs: each of its files once, as the copy
// where the scope can unpack one and the site has it, else plain; a file the
// site lacks in both forms is left out. `packed` is what is kept as the copy,
// `lacking` what is not kept at all.
const CASES = [
  { what: 'a scope with DecompressionStream, a site with copies', unpacks: true, missing: [], packed: COPIED },
  { what: 'a scope without DecompressionStream', unpacks: false, missing: [], packed: [] },
  { what: 'a site built without copies', unpacks: true, missing: COPIED.map(gz), packed: [] },
  { what: 'a site without NFO.COM nor ART.ZIP\'s copy', unpacks: true,
    missing: ['issue/NFO.COM', 'issue/NFO.COM.gz', 'issue/ART.ZIP.gz'],
    packed: COPIED.filter((file) => !/NFO|ART/.test(file)), lacking: ['issue/NFO.COM'] },
  { what: 'a site without a text edition', unpacks: true, missing: [EDITION_INDEX], packed: COPIED,
    lacking: EDITION_KEPT },
];
for (const { what, unpacks, missing, packed, lacking = [] } of CASES) {
  const scope = await installed({ unpacks, missing });
  const kept = [...shell, ...EDITION_KEPT].filter((file) => !lacking.includes(file))
    .map((file) => href(packed.includes(file) ? gz(file) : file));
  check(scope.stores.size === 1, `${what}: after taking over, ${scope.stores.size} caches are left`);
  check(same(keysOf(scope), kept), `${what}: the cache holds ${keysOf(scope).join(' ')}`);
  // Nothing downloaded but what is kept: not both forms of a file.
  check(same(scope.network.served, kept), `${what}: installing downloaded ${scope.network.served.join(' ')}`);

  // Online, the other form of a file is answered by the network and kept under
  // its own address if the site has it; offline, whatever was kept is answered.
  const other = packed.includes('issue/GFX.DAT') ? 'issue/GFX.DAT' : gz('issue/GFX.DAT');
  const fresh = await dispatch(scope, 'fetch', get(href(other) + '?v=1'));
  const has = !missing.includes(other);
  check(fresh && fresh.url === href(other) + '?v=1' && fresh.ok === has, `${what}: ${other} was not fetched`);
  check(keysOf(scope).includes(href(other)) === has,
    `${what}: ${other} was ${has ? 'not kept' : 'kept though the site lacks it'}`);
  scope.network.online = false;
  for (const url of has ? [...kept, href(other)] : kept) {
    // The answer kept, whatever query it was asked with.
    const answer = await dispatch(scope, 'fetch', get(url));
    check(answer && answer.url.split('?')[0] === url && answer.ok,
      `${what}: offline, ${url} was not answered from the cache`);
  }
  scope.network.online = true;
}

// Another issue, anything else of the site (a README, a .gz beside a page
// file), a POST, another site: not answered, not kept.
const scope = await installed({ unpacks: true });
const before = keysOf(scope).length;
for (const request of [get(SCOPE + 'other/GFX.DAT'), get(SCOPE + 'other/GFX.DAT.gz'),
  get(SCOPE + 'issue/README.TXT'), get(SCOPE + 'index.html.gz'), { method: 'POST', url: SCOPE + 'index.html' },
  get('https://elsewhere.test/reader/index.html'), get('https://elsewhere.test/reader/issue/GFX.DAT.gz')]) {
  check(await dispatch(scope, 'fetch', request) === null, `${request.method} ${request.url} was answered`);
}
check(keysOf(scope).length === before, 'a file outside the list was kept');

// The page with a query is the page: answered from the network, kept once.
const page = await dispatch(scope, 'fetch', get(SCOPE + '?issue=other/'));
check(page && page.url === SCOPE + '?issue=other/', 'the page with ?issue= was not fetched');
check(keysOf(scope).length === before, 'the page was kept under its query');

// Without a network, the cache answers for the site's files only.
scope.network.online = false;
const offline = await dispatch(scope, 'fetch', get(SCOPE + 'issue/ART.ZIP.gz?v=2'));
check(offline && offline.url === SCOPE + 'issue/ART.ZIP.gz', 'offline, the sample issue was not answered from the cache');
check(await dispatch(scope, 'fetch', get(SCOPE + 'other/ART.ZIP.gz')) === null, 'offline, another issue was answered');

if (failures > 0) process.exit(1);
console.log('service worker: all checks passed');
