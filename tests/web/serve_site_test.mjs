// The site's server (scripts/serve_site.mjs) over a small folder: the page's
// text goes gzip-compressed only to a browser that takes it, nothing else is
// compressed, nothing outside the folder is sent, and `sent` counts the bytes
// that went over the wire. Run by node:
//   node serve_site_test.mjs PATH/TO/serve_site.mjs
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { gunzipSync } from 'node:zlib';

const { acceptsGzip, serve } = await import(pathToFileURL(process.argv[2]).href);

let failures = 0;
function check(condition, what) {
  if (!condition) {
    failures += 1;
    console.error('FAIL: ' + what);
  }
}

// The raw answer to GET `target` (sent as it is, unnormalised).
function get(url, target, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const { hostname, port } = new URL(url);
    const headers = acceptEncoding === undefined ? {} : { 'Accept-Encoding': acceptEncoding };
    request({ hostname, port, path: target, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
        body: Buffer.concat(chunks) }));
    }).on('error', reject).end();
  });
}

for (const [header, takes] of [['gzip, deflate, br', true], ['br;q=1.0, gzip;q=0.5', true], ['*', true],
  ['deflate', false], ['gzip;q=0', false], ['GZIP;Q=0.000', false], ['', false], [undefined, false],
  ['x-gzip', false]]) {
  check(acceptsGzip(header) === takes, `Accept-Encoding ${JSON.stringify(header)}: gzip ${!takes ? '' : 'not '}taken`);
}

const work = mkdtempSync(path.join(tmpdir(), 'quintaro-serve-'));
const site = path.join(work, 'site');
mkdirSync(path.join(site, 'issue'), { recursive: true });
mkdirSync(path.join(work, 'site2'));
const script = Buffer.from('export const words = "' + 'the reader '.repeat(200) + '";\n');
const files = {
  'index.html': Buffer.from('<!DOCTYPE html><title>x</title>' + '<p>text</p>'.repeat(100)),
  'page.js': script,
  'quintaro.wasm': Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, ...Array(200).fill(0)]),
  'issue/GFX.DAT.gz': Buffer.from([0x1f, 0x8b, 8, 0]),
  'issue/GFX.DAT': Buffer.alloc(3000, 7),
};
for (const [name, bytes] of Object.entries(files)) writeFileSync(path.join(site, name), bytes);
writeFileSync(path.join(work, 'secret.txt'), 'not the site');
writeFileSync(path.join(work, 'site2', 'page.js'), 'not the site either');

const server = await serve({ '/': site });
try {
  // Text and the WebAssembly, asked for with and without gzip: the same bytes either way.
  for (const [target, name] of [['/', 'index.html'], ['/page.js', 'page.js'], ['/page.js?v=2', 'page.js'],
    ['/quintaro.wasm', 'quintaro.wasm']]) {
    const before = server.sent();
    const packed = await get(server.url, target, 'gzip, deflate');
    check(packed.status === 200 && packed.headers['content-encoding'] === 'gzip', `${target} was not compressed`);
    check(packed.headers.vary === 'Accept-Encoding', `${target} without Vary`);
    check(packed.status === 200 && gunzipSync(packed.body).equals(files[name]), `${target} unpacks to other bytes`);
    check(packed.body.length < files[name].length, `${target} compressed is no smaller`);
    check(server.sent() - before === packed.body.length, `${target}: sent counts ${server.sent() - before} bytes, ` +
      `${packed.body.length} went`);
    for (const refusing of [undefined, 'gzip;q=0']) {
      const plain = await get(server.url, target, refusing);
      check(plain.headers['content-encoding'] === undefined && plain.body.equals(files[name]),
        `${target} with Accept-Encoding ${refusing} was not sent plain`);
    }
  }
  // The files go as they are, gzip copies included (the page unpacks those).
  for (const name of ['issue/GFX.DAT.gz', 'issue/GFX.DAT']) {
    const answer = await get(server.url, '/' + name, 'gzip');
    check(answer.status === 200 && answer.headers['content-encoding'] === undefined && answer.body.equals(files[name]),
      `${name} was not sent as it is`);
  }
  // Nothing outside the folder, however the path is spelt; no folder listing.
  for (const target of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/%2e%2e%2fsite2/page.js',
    '/issue', '/issue/', '/nothing.js', '/%E0%A4%A', '//[', '//[::1']) {
    const before = server.sent();
    const answer = await get(server.url, target, 'gzip');
    check(answer.status === 404, `${target} answered ${answer.status}`);
    check(server.sent() === before, `${target} counted as sent`);
  }
  // And the server still answers after them.
  check((await get(server.url, '/page.js')).status === 200, 'no answer after the hostile targets');
} finally {
  await server.close();
  rmSync(work, { recursive: true, force: true });
}

if (failures > 0) process.exit(1);
console.log('site server: all checks passed');
