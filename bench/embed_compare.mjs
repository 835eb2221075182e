// What an embedded issue costs an archive site's page, beside a general DOS
// emulator embedded the way such sites do it. Three embeds on a page of
// another origin; for each side: the bytes served before any click, the bytes
// from the click on one until its program waits for a key (our menu; for the
// emulator, a .COM of ours that prints a line and waits in INT 16h), and the
// CPU before the click and while the program waits: the CPU time of every
// process of the browser (renderer, GPU, the browser itself; an emulator's
// worker too), in percent of one core, and the renderer's main-thread task
// time beside it. Every file goes through scripts/serve_site.mjs (gzip for
// text and WebAssembly, no-store), so each embed fetches its own copies, as
// with a cold cache.
//
// The emulator is not part of this project: install it outside the tree and
// give the folder the install was run in (the one holding node_modules/js-dos):
//   mkdir -p /work/scratch/emu && cd /work/scratch/emu &&
//     npm install --ignore-scripts js-dos@8.4.1
//   node bench/embed_compare.mjs [--site build/web/site] [--emulator /work/scratch/emu]
//        [--seconds 30]
// (after scripts/setup, scripts/build web and npm ci in tests/web). Without
// --emulator only our side is measured.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { launch, serve, settle } from '../tests/web/harness.mjs';

const { values: args } = parseArgs({
  options: {
    site: { type: 'string', default: 'build/web/site' },
    emulator: { type: 'string' },
    seconds: { type: 'string', default: '30' },
  },
});
const site = path.resolve(args.site);
const seconds = Number(args.seconds);
const work = mkdtempSync(path.join(tmpdir(), 'quintaro-embed-compare-'));
const folder = (...parts) => {
  const made = path.join(work, ...parts);
  mkdirSync(made, { recursive: true });
  return made;
};
// A ZIP of `names` in `parent`, deflated, each member under its folder's
// name: Python's zipfile, which every machine that builds the project has.
const zipFolder = (parent, names, archive) => execFileSync('python3', ['-m', 'zipfile', '-c', archive, ...names],
  { cwd: parent });

// CPU time, in seconds, of `root` and every process under it.
const TICKS = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
function treeSeconds(root) {
  const processes = new Map();  // pid -> {parent, ticks}
  for (const name of readdirSync('/proc').filter((entry) => /^\d+$/.test(entry))) {
    let stat;
    try {
      stat = readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch {
      continue;  // ended since the listing
    }
    // The fields after the command's name, which may hold spaces: state,
    // parent, ..., user time (14th field of the line) and system time (15th).
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    processes.set(Number(name), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
  }
  const inTree = (pid) => {
    for (let at = pid; at > 1; at = processes.get(at)?.parent ?? 0) if (at === root) return true;
    return false;
  };
  let ticks = 0;
  for (const [pid, { ticks: own }] of processes) if (inTree(pid)) ticks += own;
  return ticks / TICKS;
}

// The browser's CPU over `seconds` while `page` is left alone: all its
// processes, and the main thread of the page's renderer (task time).
async function idleCpu(browser, page) {
  const pid = browser.process().pid;
  const [cpuBefore, metricsBefore, started] = [treeSeconds(pid), await page.metrics(), Date.now()];
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const [cpuAfter, metricsAfter] = [treeSeconds(pid), await page.metrics()];
  const elapsed = (Date.now() - started) / 1000;
  return { browser: (100 * (cpuAfter - cpuBefore)) / elapsed,
    mainThread: (100 * (metricsAfter.TaskDuration - metricsBefore.TaskDuration)) / elapsed };
}

// Our side: the sample issue as archive sites hand it out (its ZIP, one
// folder inside), with the title picture its edition has as the poster.
const issueFolder = folder('reader-files', 'mag12');
for (const name of ['ART.ZIP', 'GFX.DAT', 'GFX.FAT', 'NFO.COM']) {
  copyFileSync(path.join(site, 'issue', name), path.join(issueFolder, name));
}
const issues = folder('issues');
zipFolder(path.dirname(issueFolder), ['mag12'], path.join(issues, 'mag12.zip'));
copyFileSync(path.join(site, 'edition', 'title.png'), path.join(issues, 'mag12.png'));

const sides = [{
  name: 'this reader',
  roots: { '/issues/': issues, '/': site },
  embed: (url, number) => `<iframe src="${url}embed.html?issue=issues/mag12.zip&amp;poster=issues/mag12.png%3F${number}` +
    `&amp;title=Issue%20${number}" title="Issue ${number}" width="660" height="480" allow="fullscreen"
    sandbox="allow-scripts allow-same-origin allow-downloads"></iframe>`,
  ready: '#read',
  start: (frame) => frame.click('#read'),
  // The click puts the reader in the embed's place.
  running: (page) => page.waitForFrame((frame) => frame.url().includes('index.html?embed'), { timeout: 120000 }),
  waits: async (frame) => {
    await frame.waitForFunction(() => window.quintaro && window.quintaro.state.runs > 0, { timeout: 120000 });
    await settle(frame, 120000);
  },
}];

if (args.emulator) {
  const installed = path.resolve(args.emulator, 'node_modules', 'js-dos');
  const version = JSON.parse(readFileSync(path.join(installed, 'package.json'), 'utf8')).version;
  // The program it runs: prints a line and waits for a key (INT 16h, AH 0),
  // as the magazine's menu does:
  //   org 100h / mov dx, line / mov ah, 9 / int 21h / xor ax, ax / int 16h /
  //   ret / line: db 'Waiting for a key$'
  const bundle = folder('bundle');
  writeFileSync(path.join(bundle, 'WAIT.COM'), Buffer.concat([
    Buffer.from([0xBA, 0x0C, 0x01, 0xB4, 0x09, 0xCD, 0x21, 0x31, 0xC0, 0xCD, 0x16, 0xC3]),
    Buffer.from('Waiting for a key$', 'latin1')]));
  // The emulator's bundle: a ZIP holding the files and its configuration.
  writeFileSync(path.join(folder('bundle', '.jsdos'), 'dosbox.conf'), '[autoexec]\nmount c .\nc:\nWAIT.COM\n');
  const pages = folder('emulator-files');
  zipFolder(bundle, ['.jsdos', 'WAIT.COM'], path.join(pages, 'wait.jsdos'));
  // Its page, as its documentation embeds it: its script and style, a box,
  // and the bundle's address; `canvas` draws with a 2D canvas, not WebGL.
  // Each embed names a bundle of its own (`?issue=N`), as each issue on an
  // archive page has its own: with one address for all three, the browser at
  // times fetched it fewer times, and the clicked emulator then never ran
  // its program.
  writeFileSync(path.join(pages, 'emulator.html'), `<!doctype html><meta charset="utf-8"><title>DOS</title>
<link rel="stylesheet" href="js-dos/js-dos.css">
<script src="js-dos/js-dos.js"></script>
<style>html, body, #dos { margin: 0; width: 100%; height: 100%; }</style>
<div id="dos"></div>
<script>
  window.emulator = {};
  Dos(document.getElementById('dos'), {
    url: 'wait.jsdos?' + new URLSearchParams(location.search).get('issue'),
    pathPrefix: 'js-dos/emulators/', noCloud: true,
    ...(new URLSearchParams(location.search).has('canvas') ? { renderBackend: 'canvas' } : {}),
    onEvent: (event, ci) => { if (event === 'ci-ready') window.emulator.ci = ci; },
  });
</script>`);
  for (const [label, query] of [['WebGL, its default', ''], ['2D canvas', '&amp;canvas']]) {
    sides.push({
      name: `js-dos ${version} (${label})`,
      roots: { '/js-dos/': path.join(installed, 'dist'), '/': pages },
      // As archive sites embed it: a plain frame of the emulator's site.
      embed: (url, number) => `<iframe src="${url}emulator.html?issue=${number}${query}" title="Issue ${number}"
        width="660" height="480" allow="fullscreen"></iframe>`,
      // Its screen before a run, with the bundle fetched and unpacked.
      ready: '.play-button',
      start: (frame) => frame.click('.play-button'),
      running: (page, clicked) => clicked,
      waits: (frame) => frame.waitForFunction(async () => window.emulator.ci &&
        await window.emulator.ci.getRunningProgram() === 'WAIT', { timeout: 120000, polling: 100 }),
    });
  }
}

const kb = (bytes) => `${(bytes / 1000).toFixed(1)} KB`;
const percent = (cpu) => `${cpu.browser.toFixed(1)}% of a core (main thread ${cpu.mainThread.toFixed(1)}%)`;

// One side: the archive page with its three embeds in a browser context of
// its own (no cache or storage of another side), left alone, then one
// clicked and left alone again.
async function measure(browser, side) {
  const server = await serve(side.roots);
  const archive = folder('archive', side.name.replace(/\W+/g, '-'));
  writeFileSync(path.join(archive, 'index.html'), `<!doctype html><meta charset="utf-8"><title>Issues</title>
${[1, 2, 3].map((number) => side.embed(server.url, number)).join('\n')}`);
  const host = await serve({ '/': archive });
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    const asked = [];
    page.on('request', (request) => asked.push(request.url()));
    const askedSince = (count) => files(asked.slice(count), server.url);
    await page.goto(host.url, { waitUntil: 'networkidle0', timeout: 120000 });
    const embeds = page.mainFrame().childFrames();
    await Promise.all(embeds.map((embed) => embed.waitForSelector(side.ready, { timeout: 120000 })));
    await page.waitForNetworkIdle({ timeout: 120000 });
    const before = server.sent();
    console.log(`${side.name}`);
    console.log(`  before a click: ${kb(before)} for three embeds (${askedSince(0)})`);
    console.log(`  before a click, over ${seconds} s: ${percent(await idleCpu(browser, page))}`);

    const [clicked, askedBeforeClick] = [Date.now(), asked.length];
    await side.start(embeds[1]);
    await side.waits(await side.running(page, embeds[1]));
    const waited = (Date.now() - clicked) / 1000;
    const after = server.sent() - before;
    console.log(`  click to a waiting program: ${kb(after)} more, ${waited.toFixed(1)} s on this machine ` +
      `(${askedSince(askedBeforeClick)})`);
    const cpu = await idleCpu(browser, page);
    const late = server.sent() - before - after;
    console.log(`  while it waits, over ${seconds} s: ${percent(cpu)}` +
      (late > 0 ? `; ${kb(late)} fetched meanwhile` : ''));
    const elsewhere = asked.filter((url) => !url.startsWith(server.url) && !url.startsWith(host.url) &&
      !url.startsWith('blob:') && !url.startsWith('data:'));
    if (elsewhere.length > 0) console.log(`  asked of other sites (not reached): ${elsewhere.join(', ')}`);
  } finally {
    await context.close();
    await host.close();
    await server.close();
  }
}

// The files asked of the embed's site, with how often.
function files(urls, prefix) {
  const counts = new Map();
  for (const url of urls.filter((each) => each.startsWith(prefix))) {
    const name = new URL(url).pathname.split('/').pop();
    counts.set(name, (counts.get(name) || 0) + 1);
  }
  return [...counts].map(([name, count]) => (count > 1 ? `${name} x${count}` : name)).join(', ');
}

const { browser, close } = await launch();
// The CPU figures are the browser's own time, but other work on the machine
// still stretches the main thread's tasks and the emulator's pacing.
console.log(`load average at the start: ${loadavg().map((load) => load.toFixed(1)).join(', ')}`);
try {
  for (const side of sides) await measure(browser, side);
} finally {
  await close();
  rmSync(work, { recursive: true, force: true });
}
