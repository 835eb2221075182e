// A static server for the built page, as a real web server would serve it: the
// page's text, scripts and WebAssembly go gzip-compressed to a browser that
// accepts it, everything else as it is. Only files inside the
// served folders are sent. The browser test and the page's benchmark import
// `serve`; `scripts/run --web` runs it:
//   node scripts/serve_site.mjs FOLDER   (prints the address; Ctrl+C stops it)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};
// What a server compresses: text and the WebAssembly. The files have
// gzip copies of their own (NAME.gz) that the page fetches.
const COMPRESSED = new Set(['.html', '.js', '.mjs', '.css', '.webmanifest', '.wasm']);

// Whether the request's Accept-Encoding takes gzip (a q of 0 refuses it).
export function acceptsGzip(header) {
  return String(header || '').split(',').some((part) => {
    const [coding, ...parameters] = part.trim().toLowerCase().split(';').map((text) => text.trim());
    if (coding !== 'gzip' && coding !== '*') return false;
    const q = parameters.find((parameter) => parameter.startsWith('q='));
    return q === undefined || Number(q.slice(2)) > 0;
  });
}

// Serves the files of `roots` ({urlPrefix: folder}) on 127.0.0.1, on `port`
// (0: one the system chooses). Resolves to {url, close, sent}: `sent()` is the
// bytes of the bodies sent so far, as they went over the wire.
export async function serve(roots, port = 0) {
  let sent = 0;
  const packed = new Map();  // file -> {modified, bytes}: each text compressed once
  roots = Object.fromEntries(Object.entries(roots).map(([prefix, folder]) => [prefix, path.resolve(folder)]));

  async function compressed(file, modified) {
    const kept = packed.get(file);
    if (kept && kept.modified === modified) return kept.bytes;
    const bytes = gzipSync(await readFile(file), { level: 9 });
    packed.set(file, { modified, bytes });
    return bytes;
  }

  const server = createServer(async (request, response) => {
    // A target that is no URL ("//[" reads as a host) or no text is answered
    // as missing: nothing a client sends may end the server.
    let wanted;
    try {
      wanted = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      wanted = null;
    }
    for (const [prefix, folder] of Object.entries(roots)) {
      if (wanted === null || !wanted.startsWith(prefix)) continue;
      const file = path.join(folder, wanted.slice(prefix.length) || 'index.html');
      if (file !== folder && !file.startsWith(folder + path.sep)) break;
      try {
        const info = await stat(file);
        if (!info.isFile()) break;
        const extension = path.extname(file);
        const headers = { 'Content-Type': TYPES[extension] || 'application/octet-stream', 'Cache-Control': 'no-store' };
        let body;
        if (COMPRESSED.has(extension)) {
          headers.Vary = 'Accept-Encoding';
          if (acceptsGzip(request.headers['accept-encoding'])) {
            headers['Content-Encoding'] = 'gzip';
            body = await compressed(file, info.mtimeMs);
          }
        }
        body = body || await readFile(file);
        headers['Content-Length'] = body.length;
        response.writeHead(200, headers);
        response.end(body);
        sent += body.length;
        return;
      } catch {
        break;
      }
    }
    response.writeHead(404);
    response.end();
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  // Closing ends the browser's kept-alive connections too: the site is gone.
  const close = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return { url: `http://127.0.0.1:${server.address().port}/`, close, sent: () => sent };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  if (process.argv.length !== 3) {
    console.error('usage: node scripts/serve_site.mjs FOLDER');
    process.exit(2);
  }
  const { url } = await serve({ '/': process.argv[2] });
  console.log(`run: the reader is at ${url} (Ctrl+C stops the server)`);
}
