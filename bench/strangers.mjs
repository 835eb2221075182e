// Files from strangers: each hostile input of docs/strangers.md, run as the
// issue's NFO.COM (or as a script, or a request) in the headless runner and in
// the page, with what each costs: the runner's time and peak memory, and in
// the page whether the tab still answers (the round trip of an evaluate, the
// frames it draws), its memory, what the status line says, and whether
// Ctrl+Break and "Read the issue again" still work. Figures, not judgements:
// the table in docs/strangers.md is made from its output.
//
// usage: node bench/strangers.mjs [BUILD [SITE]] [--headless | --page] [--case=ID,...]
//        (default build/ci and build/web/site; after scripts/setup,
//        scripts/build ci and QUINTARO_NATIVE_PRESET=ci scripts/build web; the IDs are those of
//        CASES below, and a choice of cases leaves the scripts and the
//        server's request out)
//
// The programs are put together here by a small assembler, as the tests'
// ComWriter does (tests/support/com_writer.h), and each issue is the build's
// sample issue with that program as its NFO.COM.
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, symlinkSync,
  writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';

const args = process.argv.slice(2);
const only = args.find((arg) => arg === '--headless' || arg === '--page');
const chosen = args.find((arg) => arg.startsWith('--case='))?.slice('--case='.length).split(',');
const [build = 'build/ci', site = 'build/web/site'] = args.filter((arg) => !arg.startsWith('--'));
const headlessProgram = path.resolve(build, 'apps/quintaro-headless/quintaro-headless');
const sampleIssue = path.resolve(build, 'issue');

// --- the programs -------------------------------------------------------------
const AX = 0, CX = 1, DX = 2, BX = 3;
class Com {
  constructor() { this.code = []; this.fixups = []; }
  bytes(...values) { this.code.push(...values); return this; }
  word(value) { return this.bytes(value & 0xFF, value >> 8); }
  mov(reg, value) { return this.bytes(0xB8 + reg).word(value); }
  movAh(value) { return this.bytes(0xB4, value); }
  int(number) { return this.bytes(0xCD, number); }
  address(reg, text) {
    this.bytes(0xB8 + reg);
    this.fixups.push({ at: this.code.length, text });
    return this.word(0);
  }
  exit(code) { return this.mov(AX, 0x4C00 | code).int(0x21); }
  exitWithAl() { return this.movAh(0x4C).int(0x21); }
  build() {
    const image = [...this.code];
    for (const { at, text } of this.fixups) {
      const address = 0x100 + image.length;
      image[at] = address & 0xFF;
      image[at + 1] = address >> 8;
      image.push(...Buffer.from(text, 'latin1'));
    }
    return Buffer.from(image);
  }
}
const segmentAbove = (sreg) => [0x8C, 0xC8, 0x05, 0x00, 0x10, 0x8E, sreg];  // mov ax, cs; add ax, 1000h; mov sreg, ax
const ES = 0xC0, DS = 0xD8;
// 64 KB of `byte` at ES:0, the segment above the program, which DS then points at.
const fill = (com, byte) => com.bytes(...segmentAbove(ES), 0x31, 0xFF).mov(CX, 0xFFFF).mov(AX, byte)
  .bytes(0xF3, 0xAA, 0x06, 0x1F);  // xor di, di; ...; rep stosb; push es; pop ds
// 40h on handle 1 with the 64 KB at DS:0; `again` jumps back to the call.
const writeAll = (com, again) => com.mov(DX, 0).mov(BX, 1).mov(CX, 0xFFFF).movAh(0x40).int(0x21)
  .bytes(...(again ? [0xEB, 0xF1] : []));
const fileCount = 20000;

const toNfo = 'sync\nkey Esc\nsync\n';
const CASES = [
  { id: 'sample', row: 'the sample issue\'s own NFO.COM, waiting for a key (for comparison)',
    nfo: () => readFileSync(path.join(sampleIssue, 'NFO.COM')), script: toNfo + 'key Space\n' },
  { id: 'prefixes', row: 'an instruction of prefixes only (26h over a segment, jumped into)',
    nfo: () => new Com().bytes(...segmentAbove(ES), 0x31, 0xFF, 0xB9, 0x00, 0x80, 0xB8, 0x26, 0x26, 0xF3, 0xAB,
      0x06, 0x57, 0xCB).build() },
  { id: 'linefeeds', row: '40h with 64 KB of line feeds, looped', nfo: () => writeAll(fill(new Com(), 0x0A), true).build() },
  { id: 'text', row: '40h with 64 KB of text', nfo: () => writeAll(fill(new Com(), 0x41), false).exit(0).build(),
    script: toNfo + 'key Space\n' },
  { id: 'string', row: '09h without $, looped',
    nfo: () => new Com().bytes(...segmentAbove(DS)).mov(DX, 0).movAh(0x09).bytes(0xCD, 0x21, 0xEB, 0xFA).build() },
  { id: 'locks', row: 'lock-bit flood (xor 40h:17h, INT 16h 01h, looped)',
    nfo: () => new Com().mov(AX, 0x40).bytes(0x8E, 0xD8, 0x80, 0x36, 0x17, 0x00, 0x70).movAh(0x01).int(0x16)
      .bytes(0xEB, 0xF5).build(), script: toNfo + 'wait 600000\n' },
  { id: 'spin', row: 'a loop that never waits (jmp $)', nfo: () => new Com().bytes(0xEB, 0xFE).build() },
  { id: 'alloc', row: '48h after freeing all (49h on its own block, then 48h)',
    nfo: () => new Com().movAh(0x49).int(0x21).movAh(0x48).mov(BX, 0x100).int(0x21).bytes(0x73, 0x05).exit(1).exit(2)
      .build(), script: toNfo + 'key Space\n' },
  { id: 'lookups', row: `a name missing from a folder of ${fileCount} files just written, looked up for ever (43h)`,
    nfo: () => new Com().mov(AX, 0x4300).address(DX, 'NONE.TXT\0').int(0x21).bytes(0xEB, 0xF6).build(),
    files: fileCount, page: false },
  { id: 'link', row: '43h on a link to a host file outside the issue (exit code: its answer)',
    nfo: () => new Com().mov(AX, 0x4300).address(DX, 'OUT.TXT\0').int(0x21).bytes(0x73, 0x04).exitWithAl()
      .exit(0).build(), link: true, script: toNfo + 'key Space\n', page: false },
].filter((c) => !chosen || chosen.includes(c.id));

function makeIssue(root, c) {
  const folder = path.join(root, c.id);
  mkdirSync(folder, { recursive: true });
  for (const name of ['ART.ZIP', 'GFX.DAT', 'GFX.FAT']) copyFileSync(path.join(sampleIssue, name), path.join(folder, name));
  writeFileSync(path.join(folder, 'NFO.COM'), c.nfo());
  for (let i = 0; i < (c.files || 0); ++i) writeFileSync(path.join(folder, `F${String(i).padStart(5, '0')}.TXT`), '');
  if (c.link) symlinkSync('/etc/hostname', path.join(folder, 'OUT.TXT'));
  return folder;
}

// --- the headless runner ----------------------------------------------------------
const read = (file) => { try { return readFileSync(file, 'latin1'); } catch { return ''; } };
const mb = (kb) => `${(kb / 1024).toFixed(0)} MB`;

function runHeadless(issue, scriptText, work) {
  const script = path.join(work, 'script.txt');
  const out = path.join(work, 'out');
  rmSync(out, { recursive: true, force: true });
  writeFileSync(script, scriptText);
  const timing = path.join(work, 'time');
  const run = spawnSync('/usr/bin/time', ['-f', '%e %U %S %M', '-o', timing, headlessProgram, '--script', script,
    '--out', out, issue], { encoding: 'latin1', timeout: 600000 });
  const [wall, user, system, peak] = read(timing).trim().split('\n').pop().split(' ').map(Number);
  const consoleText = read(path.join(out, 'console.txt'));
  const cut = consoleText.match(/\[cut here: (\d+) more bytes/);
  const locks = statSafe(path.join(out, 'locks.txt'));
  const locksCut = read(path.join(out, 'locks.txt')).includes('[cut here: ');
  const frames = read(path.join(out, 'frames.txt')).trim().split('\n');
  return {
    framesEnd: frames[frames.length - 1].slice(0, 80),
    text: `${wall.toFixed(2)} s (CPU ${(user + system).toFixed(2)} s), ${mb(peak)}; exit ${read(path.join(out, 'exit.txt')).trim() || run.status}` +
      `; runs: ${read(path.join(out, 'runs.txt')).trim().replace(/\t+/g, ' ') || 'none'}` +
      `; console.txt ${(statSafe(path.join(out, 'console.txt')) / 1048576).toFixed(2)} MiB${cut ? `, cut (${cut[1]} more bytes)` : ''}` +
      (locks > 4096 ? `; locks.txt ${(locks / 1048576).toFixed(2)} MiB${locksCut ? ' with its cut line' : ''}` : '') +
      (run.stderr.trim() ? `; stderr: ${run.stderr.trim().slice(0, 200)}` : ''),
  };
}
const statSafe = (file) => { try { return statSync(file).size; } catch { return 0; } };

// A script of `type` lines of 3.8 MB whose last line is refused: the time and
// memory are those of parsing it.
function bigScript() {
  const line = 'type ' + 'abcdefghijklmnopqrstuvwxyz '.repeat(3) + '\n';
  return line.repeat(Math.floor(3.8e6 / line.length)) + 'bogus\n';
}

// --- the page ----------------------------------------------------------------------
async function rendererMemory(browser) {
  // The renderers are the browser's descendants started with --type=renderer;
  // one page is open at a time, so the largest is the page's.
  const parents = new Map();
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    const stat = read(`/proc/${pid}/stat`);
    parents.set(pid, stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
  }
  const root = String(browser.process().pid);
  const descends = (pid) => { for (let p = pid; p && p !== '0'; p = parents.get(p)) if (p === root) return true; return false; };
  let largest = 0;
  for (const pid of parents.keys()) {
    if (!descends(pid) || !read(`/proc/${pid}/cmdline`).includes('--type=renderer')) continue;
    const rss = read(`/proc/${pid}/status`).match(/VmRSS:\s+(\d+)/);
    if (rss) largest = Math.max(largest, Number(rss[1]));
  }
  return largest;
}

// How the tab answers while the program runs: the slowest of a few evaluate
// round trips, and the frames drawn in a second.
async function responsiveness(page) {
  let slowest = 0;
  for (let i = 0; i < 8; ++i) {
    const started = performance.now();
    await page.evaluate(() => 0);
    slowest = Math.max(slowest, performance.now() - started);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const frames = await page.evaluate(() => new Promise((resolve) => {
    let count = 0;
    const start = performance.now();
    const frame = () => {
      ++count;
      if (performance.now() - start < 1000) requestAnimationFrame(frame); else resolve(count);
    };
    requestAnimationFrame(frame);
  }));
  return { slowest, frames };
}

// How much of `millis` the page's main thread spent on tasks (the program's
// slices among them), and its longest task: the browser reports those over
// 50 ms only.
async function mainThreadBusy(page, cdp, millis) {
  await cdp.send('Performance.enable');
  await page.evaluate(() => {
    window.longestTask = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.longestTask = Math.max(window.longestTask, entry.duration);
    }).observe({ type: 'longtask' });
  });
  const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value;
  const before = await taskSeconds();
  await new Promise((resolve) => setTimeout(resolve, millis));
  const share = (await taskSeconds() - before) / (millis / 1000);
  const longest = await page.evaluate(() => window.longestTask);
  return { share, longest: longest === 0 ? 'under 50 ms' : `${longest.toFixed(0)} ms` };
}

async function pageCase(browser, url, c, harness) {
  const { page } = await harness.openPage(browser, `${url}?issue=hostile/${c.id}/`);
  const cdp = await page.target().createCDPSession();
  await harness.settle(page, 60000);
  const heapBefore = (await cdp.send('Runtime.getHeapUsage')).usedSize;
  await page.focus('#screen');
  const escAt = performance.now();
  await page.keyboard.press('Escape');
  // The menu fades, the closing picture shows; NFO.COM's text screen follows
  // (or the reader ends). A break before that would be the reader's, and
  // dropped.
  await page.waitForFunction(() => !window.quintaro.state.graphics || window.quintaro.state.ended !== null,
    { timeout: 60000, polling: 20 });
  const startedAt = performance.now();
  const busy = await mainThreadBusy(page, cdp, 3000);
  const { slowest, frames } = await responsiveness(page);
  const heap = (await cdp.send('Runtime.getHeapUsage')).usedSize;
  const rss = await rendererMemory(browser);
  let s = await harness.state(page);
  const parts = [`NFO.COM's screen ${((startedAt - escAt) / 1000).toFixed(1)} s after Esc`,
    `the next 3 s: main thread busy ${(busy.share * 100).toFixed(0)}%, longest task ${busy.longest}`,
    `then: evaluate ≤ ${slowest.toFixed(0)} ms, ${frames} frames/s`,
    `JS heap ${(heapBefore / 1e6).toFixed(1)} → ${(heap / 1e6).toFixed(1)} MB, renderer ${mb(rss)}`,
    `status "${s.status}"`];
  if (s.ended === null) {
    // Esc is a key the program may never read; Ctrl+Break is DOS's.
    const breakAt = performance.now();
    await page.keyboard.down('Control');
    await page.keyboard.press('Pause');
    await page.keyboard.up('Control');
    try {
      await page.waitForFunction(() => window.quintaro.state.ended !== null, { timeout: 20000, polling: 20 });
      const seconds = (performance.now() - breakAt) / 1000;
      parts.push(`Ctrl+Break ends it, the reader ends with ${(await harness.state(page)).ended.exitCode} ${seconds.toFixed(2)} s later`);
    } catch {
      parts.push('Ctrl+Break does not end it within 20 s');
    }
  } else {
    parts.push(`ended by itself: the reader ends with ${s.ended.exitCode}`);
  }
  s = await harness.state(page);
  if (s.ended !== null) {
    const runs = s.runs;
    await page.click('#again');
    try {
      await page.waitForFunction((before) => window.quintaro.state.runs > before, { timeout: 20000 }, runs);
      await harness.settle(page, 60000);
      parts.push('"Read the issue again" reaches the menu');
    } catch {
      parts.push('"Read the issue again" does not reach the menu');
    }
  }
  await page.close();
  return parts.join('; ');
}

async function pageRecord(browser, url, harness, work) {
  const { page } = await harness.openPage(browser, url);
  const cdp = await page.target().createCDPSession();
  await harness.settle(page, 60000);
  const file = path.join(work, 'big.record');
  writeFileSync(file, bigScript());
  const before = (await harness.state(page)).status;
  const started = performance.now();
  await (await page.$('#files')).uploadFile(file);
  await page.waitForFunction((old) => window.quintaro.state.status !== old, { timeout: 60000, polling: 20 }, before)
    .catch(() => {});
  const seconds = (performance.now() - started) / 1000;
  const { slowest } = await responsiveness(page);
  const heap = (await cdp.send('Runtime.getHeapUsage')).usedSize;
  const rss = await rendererMemory(browser);
  const s = await harness.state(page);
  await page.close();
  return `answered in ${seconds.toFixed(2)} s; evaluate ≤ ${slowest.toFixed(0)} ms; JS heap ${(heap / 1e6).toFixed(1)} MB, ` +
    `renderer ${mb(rss)}; status "${s.status}"`;
}

// A request target that is no URL: the server answers and goes on serving.
async function serverRequest(url) {
  const { port } = new URL(url);
  const answer = await new Promise((resolve) => {
    const socket = connect(Number(port), '127.0.0.1', () => socket.write('GET //[ HTTP/1.1\r\nHost: x\r\n\r\n'));
    let text = '';
    socket.on('data', (data) => { text += data; socket.end(); });
    socket.on('close', () => resolve(text.split('\r\n')[0]));
    socket.on('error', (error) => resolve(`error ${error.message}`));
  });
  const after = await fetch(url).then((response) => response.status).catch((error) => `error ${error.message}`);
  return `"${answer}", then GET / answers ${after}`;
}

// --- the runs ----------------------------------------------------------------------
const work = mkdtempSync(path.join(tmpdir(), 'quintaro-strangers-'));
try {
  const issues = path.join(work, 'hostile');
  for (const c of CASES) c.folder = makeIssue(issues, c);
  if (only !== '--page') {
    console.log(`## headless (${headlessProgram}), load ${read('/proc/loadavg').split(' ')[0]}`);
    for (const c of CASES) {
      // The lookups' folder was written just now, as the case asks; written
      // again, so that it is fresh for the run.
      if (c.files) { rmSync(c.folder, { recursive: true }); makeIssue(issues, c); }
      console.log(`${c.row} | ${runHeadless(c.folder, c.script || toNfo, work).text}`);
    }
    if (!chosen) {
      console.log(`a 3.8 MB script of type lines (the last refused) | ${runHeadless(sampleIssue, bigScript(), work).text}`);
      const shots = runHeadless(sampleIssue, 'sync\n' + 'shot menu\n'.repeat(4e6 / 10), work);
      console.log(`a 4 MB script of shot lines | ${shots.text}; frames.txt ends "${shots.framesEnd}"`);
    }
  }
  if (only !== '--headless') {
    const harness = await import('../tests/web/harness.mjs');
    const server = await harness.serve({ '/hostile/': issues, '/': path.resolve(site) });
    const { browser, close } = await harness.launch();
    try {
      console.log(`## page (${path.resolve(site)}), load ${read('/proc/loadavg').split(' ')[0]}`);
      for (const c of CASES.filter((c) => c.page !== false)) console.log(`${c.row} | ${await pageCase(browser, server.url, c, harness)}`);
      if (!chosen) {
        console.log(`a 3.8 MB record of type lines (the last refused), given to the page | ${await pageRecord(browser, server.url, harness, work)}`);
        console.log(`a request for //[ | ${await serverRequest(server.url)}`);
      }
    } finally {
      await close();
      await server.close();
    }
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
