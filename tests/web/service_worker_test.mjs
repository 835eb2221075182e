// The page's service worker (web/service-worker.js) in a stand-in of the
// browser's worker scope: what it keeps, what it answers for, and what it
// drops when it takes over. Run by node:
//   node service_worker_test.mjs PATH/TO/service-worker.js
import { readFileSync, readdirSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import vm from 'node:vm';

const SCOPE = 'https://site.test/reader/';

let failures = 0;
function check(condition, what) {
  if (!condition) {
    failures += 1;
    console.error('FAIL: ' + what);
  }
}

// The browser's parts the worker uses, holding their state in plain maps.
function workerScope() {
  const handlers = {};
  const stores = new Map();  // cache name -> Map(url -> response)
  const network = { online: true, served: [] };
  const response = (url) => ({ ok: true, type: 'basic', url, clone() { return { ...this, copy: true }; } });
  const fetch = async (request) => {
    const url = typeof request === 'string' ? new URL(request, SCOPE).href : request.url;
    if (!network.online) throw new TypeError('offline');
    network.served.push(url);
    return response(url);
  };
  const cacheOf = (store) => ({
    async add(url) { store.set(new URL(url, SCOPE).href, await fetch(url)); },
    async put(url, value) { store.set(typeof url === 'string' ? url : url.url, value); },
    async keys() { return [...store.keys()]; },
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
  const context = vm.createContext({ self, caches, fetch, URL, Response: { error: () => 'error' }, console });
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

const scope = workerScope();
vm.runInContext(readFileSync(process.argv[2], 'utf8'), scope.context);

// The worker's own list of the site, which must hold every file the page loads
// from the source folder (a module left out breaks the page offline) and the
// sample issue.
const shell = vm.runInContext('SHELL', scope.context);
const pageFiles = readdirSync(dirname(process.argv[2]))
  .filter((file) => file !== basename(process.argv[2]) && /\.(html|css|js|webmanifest)$/.test(file));
// The programs program.js loads are built, not in the folder: their names
// are read from it, each a .js and its .wasm.
const programs = [...readFileSync(join(dirname(process.argv[2]), 'program.js'), 'utf8')
  .matchAll(/^const [A-Z]+ = '(quintaro[\w-]*)';$/gm)].flatMap(([, name]) => [`${name}.js`, `${name}.wasm`]);
check(programs.length === 4, `program.js names ${programs.length / 2} programs, not the reader and the recorder`);
for (const file of [...pageFiles, ...programs, 'issue/ART.ZIP', 'issue/GFX.DAT', 'issue/GFX.FAT'])
  check(shell.includes(file), `the worker's list leaves out ${file}`);
const SITE_FILES = shell.map((file) => new URL(file, SCOPE).href);

// What an older worker left: another cache, and stray answers in one of the name it used.
const old = await scope.context.caches.open('quintaro');
await old.put(SCOPE + 'elsewhere/GFX.DAT', { stale: true });

await dispatch(scope, 'install');
await dispatch(scope, 'activate');
check(scope.stores.size === 1, `after taking over, ${scope.stores.size} caches are left`);
check(JSON.stringify(keysOf(scope)) === JSON.stringify([...SITE_FILES].sort()),
  'the cache holds other than the site\'s files: ' + keysOf(scope).join(' '));

// Another issue, anything else of the site, a POST, another site: not answered, not kept.
for (const request of [get(SCOPE + 'other/GFX.DAT'), get(SCOPE + 'issue/README.TXT'),
  { method: 'POST', url: SCOPE + 'index.html' }, get('https://elsewhere.test/reader/index.html')]) {
  check(await dispatch(scope, 'fetch', request) === null, `${request.method} ${request.url} was answered`);
}
check(keysOf(scope).length === SITE_FILES.length, 'a file outside the list was kept');

// The page with a query is the page: answered from the network, kept once.
const page = await dispatch(scope, 'fetch', get(SCOPE + '?issue=other/'));
check(page && page.url === SCOPE + '?issue=other/', 'the page with ?issue= was not fetched');
check(keysOf(scope).length === SITE_FILES.length, 'the page was kept under its query');

// Without a network, the cache answers for the site's files only.
scope.network.online = false;
const offline = await dispatch(scope, 'fetch', get(SCOPE + 'issue/ART.ZIP?v=2'));
check(offline && offline.url === SCOPE + 'issue/ART.ZIP', 'offline, the sample issue was not answered from the cache');
check(await dispatch(scope, 'fetch', get(SCOPE + 'other/ART.ZIP')) === null, 'offline, another issue was answered');

if (failures > 0) process.exit(1);
console.log('service worker: all checks passed');
