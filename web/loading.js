// Fetching what the page needs, with a progress bar in bytes: the program's
// WebAssembly (compiled as it arrives) and the issue's files, all at once.
// Each has a gzip copy beside it (NAME.gz) that the page takes when the
// browser can unpack it (DecompressionStream); an issue folder without copies,
// or a browser without it, gets the plain files.
import { $ } from './state.js';

const KB = 1000;

export class Progress {
  constructor(what) {
    this.what = what;
    this.total = 0;
    this.done = 0;
    $('loading').hidden = false;
    this.show();
  }

  expect(bytes) {
    this.total += bytes;
    this.show();
  }

  advance(bytes) {
    this.done += bytes;
    this.show();
  }

  show() {
    const bar = $('progress');
    if (this.total > 0) {
      bar.max = this.total;
      bar.value = Math.min(this.done, this.total);
    }
    // Everything in, the bar goes on until the program shows its first frame.
    $('progress-label').textContent = this.total > 0 && this.done >= this.total ? 'Starting the reader…'
      : this.total > 0 ? `Fetching ${this.what}: ${Math.round(this.done / KB)} of ${Math.round(this.total / KB)} KB`
        : `Fetching ${this.what}…`;
    if (this.total > 0 && this.done >= this.total) bar.removeAttribute('value');
  }

  finish() {
    $('loading').hidden = true;
  }
}

// The response's body, counted into `progress` as it arrives. A body the
// server compressed on the way (Content-Encoding) arrives longer than its
// Content-Length says, so it is not counted.
function counted(response, progress) {
  if (!response.body || response.headers.has('Content-Encoding')) return response.body;
  const length = Number(response.headers.get('Content-Length'));
  if (length > 0) progress.expect(length);
  return response.body.pipeThrough(new TransformStream({
    transform(chunk, controller) {
      progress.advance(chunk.byteLength);
      controller.enqueue(chunk);
    },
  }));
}

async function bytesOf(stream) {
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The file's bytes, or null when the site does not have it.
export async function fetchBytes(url, progress) {
  const response = await fetch(url);
  if (!response.ok) return null;
  return bytesOf(counted(response, progress));
}

const isGzip = (bytes) => bytes.length >= 2 && bytes[0] === 0x1f && bytes[1] === 0x8b;

// An issue file, from its gzip copy when there is one. A server that unpacks
// the copy itself (Content-Encoding) hands over the plain bytes, taken as they
// are.
export async function fetchIssueFile(url, progress) {
  if ('DecompressionStream' in window) {
    const packed = await fetchBytes(url + '.gz', progress).catch(() => null);
    if (packed !== null && !isGzip(packed)) return packed;
    if (packed !== null) {
      try {
        return await bytesOf(new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip')));
      } catch {
        // A damaged copy: the plain file below.
      }
    }
  }
  return fetchBytes(url, progress);
}

// The program's files are preloaded (index.html), and a fetch takes the
// preloaded answer; the browser may drop that answer on the way (seen with the
// service worker in between), which fails the fetch: it is asked for again.
async function fetchProgramFile(url, read) {
  const once = async () => {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`the server answered ${response.status}`);
    return read(response);
  };
  try {
    return await once();
  } catch (error) {
    if (!(error instanceof TypeError)) throw error;
    return once();
  }
}

// The program's WebAssembly, compiled while it downloads, for the worker that
// runs it. It is fetched as it is, for the server to compress: the browser
// then unpacks it off the page's thread. Unpacking a gzip copy in the page
// instead held the page's thread while the program started, and cost the
// title's fade retraces.
export function compileWasm(url, progress) {
  return fetchProgramFile(url, (response) => WebAssembly.compileStreaming(
    new Response(counted(response, progress), { headers: { 'Content-Type': 'application/wasm' } })));
}

// The program's JavaScript, for the worker that runs it: fetched here, where
// index.html asked for it at once, since a worker's own request could not use
// that answer.
export function fetchBlob(url) {
  return fetchProgramFile(url, (response) => response.blob());
}
