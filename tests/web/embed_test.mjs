// Three issues embedded in an archive site's page (embed.html in iframes of
// another origin, as docs/embed.md shows): until one is clicked, nothing of
// the reader's site but the embeds and their posters is fetched; the clicked
// one reads its issue (an archive) to the menu the headless host shows for
// the issue's folder, and the others stay still. Prints, without judging
// them, the bytes sent before and after the click and the CPU of an embedded
// reader while its menu waits.
//
// usage: node embed_test.mjs --site DIR --headless BIN --make-test-issue BIN [--chromium BIN]
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { describeCpu, launch, openPage, pageCpu, serve, settle, state, untilRunning } from './harness.mjs';

const { values: args } = parseArgs({
  options: {
    site: { type: 'string' }, headless: { type: 'string' }, 'make-test-issue': { type: 'string' },
    chromium: { type: 'string' },
  },
});
for (const name of ['site', 'headless', 'make-test-issue']) {
  if (!args[name]) throw new Error(`--${name} is missing`);
}
if (args.chromium) process.env.CHROMIUM = args.chromium;

const work = mkdtempSync(path.join(tmpdir(), 'quintaro-embed-test-'));
let failures = 0;
function check(ok, what) {
  if (!ok) {
    failures += 1;
    console.error('FAIL: ' + what);
  }
}

const own = path.join(work, 'own');
const zips = path.join(work, 'zips');
mkdirSync(zips);
execFileSync(args['make-test-issue'], [own, path.join(zips, 'own.zip')]);
writeFileSync(path.join(work, 'menu.script'), 'sync\nshot menu\n');
execFileSync(args.headless, ['--script', path.join(work, 'menu.script'), '--out', path.join(work, 'expected'), own],
  { stdio: 'ignore' });
const expectedMenu = readFileSync(path.join(work, 'expected', 'frames.txt'), 'utf8').split('\n')
  .map((line) => line.split(' ')).find(([shot]) => shot === 'menu')[1];

const reader = await serve({ '/zips/': zips, '/': args.site });
const archiveSite = path.join(work, 'archive-site');
mkdirSync(archiveSite);
const embed = (issue, title) => `<iframe src="${reader.url}embed.html?issue=${issue}&amp;poster=quintaro-192.png"
  title="${title}" width="660" height="480" allow="fullscreen"
  sandbox="allow-scripts allow-same-origin allow-downloads"></iframe>`;
writeFileSync(path.join(archiveSite, 'index.html'), `<!doctype html><meta charset="utf-8"><title>Issues</title>
${embed('zips/own.zip', 'Issue 1')}${embed('zips/own.zip', 'Issue 2')}${embed('zips/own.zip', 'Issue 3')}`);
const host = await serve({ '/': archiveSite });

const { browser, close } = await launch();
try {
  const page = await browser.newPage();
  const asked = [];
  page.on('request', (request) => {
    if (request.url().startsWith(reader.url)) asked.push(new URL(request.url()).pathname);
  });
  await page.goto(host.url, { waitUntil: 'networkidle0' });
  const before = reader.sent();
  const stray = asked.filter((file) => !['/embed.html', '/quintaro-192.png', '/favicon.ico'].includes(file));
  check(stray.length === 0, `fetched before a click: ${stray.join(', ')}`);
  check(asked.filter((file) => file === '/embed.html').length === 3, `the embeds fetched: ${asked.join(', ')}`);

  const embeds = page.frames().filter((frame) => frame.url().includes('embed.html'));
  check(embeds.length === 3, `${embeds.length} embeds`);
  await embeds[1].click('#read');
  // The mouse leaves the box: left over it, the browser may send the reader a
  // move when its picture appears under the pointer, and the program's own
  // pointer would then be drawn elsewhere than the headless host draws it.
  await page.mouse.move(0, 0);
  await page.waitForFrame((frame) => frame.url().includes('index.html?embed'), { timeout: 60000 });
  const readerFrame = page.frames().find((frame) => frame.url().includes('index.html?embed'));
  await untilRunning(readerFrame);
  await settle(readerFrame);
  const shown = await state(readerFrame);
  check(shown.frameHash === expectedMenu, `the clicked embed shows ${shown.frameHash} ("${shown.screenText.heading}", ` +
    `status "${shown.status}", ${shown.eventsTaken} of ${shown.eventsQueued} events taken), not the headless menu`);
  check(await readerFrame.evaluate(() => document.body.classList.contains('embed') &&
    getComputedStyle(document.querySelector('.help')).display === 'none' &&
    getComputedStyle(document.querySelector('header h1')).display === 'none' &&
    !document.getElementById('fullscreen').hidden && !document.getElementById('screenshot').hidden),
  'the embedded reader shows the page\'s title or help, or hides fullscreen or screenshots');
  const after = reader.sent();
  check(page.frames().filter((frame) => frame.url().includes('embed.html')).length === 2,
    'the other embeds did not stay still');
  check(asked.filter((file) => file.endsWith('.wasm')).length === 1, `the program was fetched ${asked.filter((file) => file.endsWith('.wasm')).length} times`);
  console.log(`embeds: ${before} bytes from the reader's site before a click, ${after - before} more for the one clicked`);
  await page.close();

  // The CPU of an embedded reader while its menu waits, measured on its own
  // (a frame of another origin runs in a process of its own).
  const alone = await openPage(browser, reader.url + 'index.html?embed&issue=zips/own.zip');
  await settle(alone.page);
  console.log(`embedded reader CPU while the menu waits, over 10 s: ${describeCpu(await pageCpu(alone.page, 10))}`);
} finally {
  await close();
  await reader.close();
  await host.close();
  rmSync(work, { recursive: true, force: true });
}
console.log(failures === 0 ? 'embed: all checks passed' : `embed: ${failures} failed`);
process.exit(failures > 0 ? 1 : 0);
