// The page's benchmark: its CPU while the menu waits (at most 1% of one core),
// the title fade's length (within 0.5% of 125 retraces), and the size of the
// .js and .wasm a reading loads (at most 300 KB together, 100 KB gzipped). It
// also prints the CPU while the menu waits in a recorded reading (?record),
// where the program polls every virtual millisecond, and for a reader on a
// slow link and a slow phone: the bytes of a first visit up to the menu (aim:
// 500 KB), the time to the menu on a 1.6 Mbit/s link with 150 ms round trips
// (aim: 6 s), and the longest main-thread task under a 4x CPU slowdown (aim:
// 200 ms). Lighthouse's accessibility and best-practices scores must be 100,
// as a phone and as a desktop, and it prints their performance scores and
// total blocking time (aims: 90 and 200 ms); it is the benchmark's own npm
// package (bench/package.json), never installed for the tests.
//
// usage: node bench/web_page.mjs [SITE]   (default build/web/site; after
//        scripts/setup, scripts/build web and, for Lighthouse,
//        (cd bench && npm ci))
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import {
  describeCpu, describeFade, fadeRetraces, launch, openPage, pageCpu, serve, settle, TITLE_FADE_RETRACES,
} from '../tests/web/harness.mjs';

const site = path.resolve(process.argv[2] || 'build/web/site');
const MAX_CPU_PERCENT = 1;
const FADE_TOLERANCE = 0.005;

let failed = false;
function judge(ok, line) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${line}`);
  if (!ok) failed = true;
}

// A reading loads quintaro.js and its .wasm; quintaro-record's are loaded only
// for ?record or a record given to the page.
function programSize(name) {
  const files = [`${name}.js`, `${name}.wasm`].map((file) => readFileSync(path.join(site, file)));
  return {
    text: `${name}.js ${files[0].length} + ${name}.wasm ${files[1].length}`,
    raw: files.reduce((sum, bytes) => sum + bytes.length, 0),
    gzipped: files.reduce((sum, bytes) => sum + gzipSync(bytes, { level: 9 }).length, 0),
  };
}
const kb = (bytes) => (bytes / 1000).toFixed(1);
const reading = programSize('quintaro');
const withRecords = programSize('quintaro-record');
judge(reading.raw <= 300000 && reading.gzipped <= 100000, `size: ${reading.text} = ${kb(reading.raw)} KB ` +
  `(aim 300), gzipped ${kb(reading.gzipped)} KB (aim 100); with records ${kb(withRecords.raw)} KB, ` +
  `gzipped ${kb(withRecords.gzipped)} KB`);

// A first visit on a fresh profile: the bytes of the files served until the
// menu waits, and how long that took; with `slow`, on a slow link and a slow
// CPU, with the longest main-thread task.
async function firstVisit(browser, server, slow) {
  // A context of its own: no cache and no service worker of an earlier visit.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (slow) {
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
      downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  }
  await page.evaluateOnNewDocument(() => {
    window.longestTask = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.longestTask = Math.max(window.longestTask, entry.duration);
    }).observe({ type: 'longtask', buffered: true });
  });
  const started = Date.now();
  const sentBefore = server.sent();
  await page.goto(server.url);
  await page.waitForFunction(() => window.quintaro && window.quintaro.state.runs > 0, { timeout: 120000 });
  await settle(page, 120000);
  const seconds = (Date.now() - started) / 1000;
  const longest = await page.evaluate(() => window.longestTask);
  const bytes = server.sent() - sentBefore;
  await context.close();
  return { bytes, seconds, longest };
}

// Lighthouse's scores of the page in `browser`'s own Chromium, as a phone
// (its default: a 4x slower CPU on a slow link, simulated) or a desktop; null
// when the benchmark's npm packages are not installed.
async function lighthouseScores(browser, url, desktop) {
  let lighthouse;
  let desktopConfig;
  try {
    lighthouse = (await import('lighthouse')).default;
    desktopConfig = (await import('lighthouse/core/config/desktop-config.js')).default;
  } catch {
    return null;
  }
  const port = Number(new URL(browser.wsEndpoint()).port);
  const { lhr } = await lighthouse(url, { port, output: 'json', logLevel: 'error',
    onlyCategories: ['performance', 'accessibility', 'best-practices'] }, desktop ? desktopConfig : undefined);
  const failing = Object.values(lhr.audits)
    .filter((audit) => audit.score !== null && audit.score < 1 && audit.scoreDisplayMode === 'binary')
    .map((audit) => audit.id);
  const audit = (id) => lhr.audits[id].numericValue;
  return { accessibility: lhr.categories.accessibility.score * 100,
    bestPractices: lhr.categories['best-practices'].score * 100, failing,
    performance: Math.round(lhr.categories.performance.score * 100),
    blocking: audit('total-blocking-time'), shift: audit('cumulative-layout-shift'),
    paint: audit('first-contentful-paint'), largest: audit('largest-contentful-paint'),
    speed: audit('speed-index') };
}

const server = await serve({ '/': site });
const { browser, close } = await launch();
try {
  const { page } = await openPage(browser, server.url);
  await settle(page);
  const fade = await page.evaluate(() => window.quintaro.state.fades[0]);
  const off = Math.abs(fadeRetraces(fade) - TITLE_FADE_RETRACES) / TITLE_FADE_RETRACES;
  judge(off <= FADE_TOLERANCE, `${describeFade(fade)}: ${(off * 100).toFixed(2)}% off (at most 0.5%)`);
  const cpu = await pageCpu(page, 10);
  judge(cpu.page + cpu.workers <= MAX_CPU_PERCENT,
    `page CPU while the menu waits, over 10 s: ${describeCpu(cpu)} (at most ${MAX_CPU_PERCENT}%)`);
  await page.close();

  const fast = await firstVisit(browser, server, false);
  console.log(`     first visit up to the menu: ${(fast.bytes / 1000).toFixed(0)} KB (aim 500), ` +
    `${fast.seconds.toFixed(1)} s on this machine`);
  const slow = await firstVisit(browser, server, true);
  console.log(`     on 1.6 Mbit/s with 150 ms round trips and a 4x slower CPU: the menu after ` +
    `${slow.seconds.toFixed(1)} s (aim 6), longest main-thread task ${slow.longest.toFixed(0)} ms (aim 200)`);

  for (const desktop of [false, true]) {
    const scores = await lighthouseScores(browser, server.url, desktop);
    if (scores === null) {
      console.log('     Lighthouse: not installed (cd bench && npm ci)');
      break;
    }
    const as = desktop ? 'desktop' : 'mobile';
    judge(scores.accessibility === 100 && scores.bestPractices === 100,
      `Lighthouse (${as}): accessibility ${scores.accessibility}, best practices ${scores.bestPractices} (both 100)` +
      (scores.failing.length > 0 ? `; failing: ${scores.failing.join(', ')}` : ''));
    console.log(`     Lighthouse (${as}): performance ${scores.performance} (aim 90), total blocking time ` +
      `${scores.blocking.toFixed(0)} ms (aim 200), layout shift ${scores.shift.toFixed(3)}, first paint ` +
      `${(scores.paint / 1000).toFixed(1)} s, largest paint ${(scores.largest / 1000).toFixed(1)} s, ` +
      `speed index ${(scores.speed / 1000).toFixed(1)} s`);
  }

  const recorded = (await openPage(browser, server.url + '?record')).page;
  await settle(recorded);
  const recordedCpu = await pageCpu(recorded, 10);
  console.log(`     page CPU while the menu waits in a recorded reading, over 10 s: ${describeCpu(recordedCpu)}`);
} finally {
  await close();
  await server.close();
}
process.exit(failed ? 1 : 0);
