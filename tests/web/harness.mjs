// What the browser test and the page's benchmark share: a static server on a
// free port of 127.0.0.1 over a folder, Debian's chromium started headless
// through puppeteer-core, and waits on the page's own state (window.quintaro)
// instead of fixed sleeps.
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// The site is served as a real server would serve it (scripts/serve_site.mjs).
export { serve } from '../../scripts/serve_site.mjs';

export function findChromium() {
  return process.env.CHROMIUM || '/usr/bin/chromium';
}

export async function launch() {
  const profile = mkdtempSync(path.join(tmpdir(), 'quintaro-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      `--user-data-dir=${profile}`],
    userDataDir: profile,
    protocolTimeout: 120000,
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// Waits until the reader runs in `page` (a page or a frame); when it does not,
// says what the page shows instead.
export async function untilRunning(page, timeout = 60000, log = []) {
  try {
    await page.waitForFunction(() => window.quintaro && window.quintaro.state.runs > 0, { timeout });
  } catch (error) {
    const shown = await page.evaluate(() => ['status', 'progress-label', 'notice']
      .map((id) => document.getElementById(id).textContent).join('" / "')).catch(() => '');
    throw new Error(`the reader did not start: ${error.message}; the page shows "${shown}"; ` +
      `its log: ${log.join(' | ')}`);
  }
}

// Opens the page and waits until the reader runs.
export async function openPage(browser, url, viewport = { width: 1100, height: 900 }) {
  const page = await browser.newPage();
  const log = [];
  page.on('console', (message) => log.push(message.text()));
  page.on('pageerror', (error) => log.push('page error: ' + error.message));
  page.on('requestfailed', (request) => log.push(`failed: ${request.url()} ${request.failure()?.errorText}`));
  await page.setViewport(viewport);
  await page.goto(url);
  await untilRunning(page, 60000, log);
  return { page, log };
}

export const state = (page) => page.evaluate(() => ({ ...window.quintaro.state, hashes: undefined,
  printouts: window.quintaro.state.printouts.length }));

// The point of the page over the centre of pixel (x, y) of the 320x200 screen.
export async function pagePoint(page, x, y) {
  const box = await page.$eval('#screen', (canvas) => {
    const r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return [box.left + (x + 0.5) * box.width / 320, box.top + (y + 0.5) * box.height / 200];
}

// The requests of the page's own thread whose address matches one of
// `patterns` (CDP wildcards), held until `release` (`how` 'hold') or failed
// ('fail'). Puppeteer's own interception would also ask the program's worker,
// whose requests cannot be intercepted, and fail.
export async function pauseRequests(page, patterns, how) {
  const cdp = await page.target().createCDPSession();
  const held = [];
  const go = (requestId) => cdp.send('Fetch.continueRequest', { requestId }).catch(() => {});
  cdp.on('Fetch.requestPaused', ({ requestId }) => {
    if (how === 'hold') held.push(requestId);
    else cdp.send('Fetch.failRequest', { requestId, errorReason: 'Failed' }).catch(() => {});
  });
  await cdp.send('Fetch.enable', { patterns: patterns.map((urlPattern) => ({ urlPattern })) });
  return { held, release: () => Promise.all(held.splice(0).map(go)) };
}

// Waits until the program waits for input again after every event the page
// queued: the host says it has settled, by the rule of the headless host's
// `sync`.
export async function settle(page, timeout = 60000) {
  await page.waitForFunction(() => {
    const s = window.quintaro.state;
    return s.eventsTaken === s.eventsQueued && s.settled;
  }, { timeout, polling: 20 });
}

// The layout shift the page has had since it opened, as Lighthouse counts it:
// the shifts of what was in sight, but for those right after an input.
export function layoutShift(page) {
  return page.evaluate(() => new Promise((resolve) => {
    let sum = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) if (!entry.hadRecentInput) sum += entry.value;
    }).observe({ type: 'layout-shift', buffered: true });
    setTimeout(() => resolve(sum), 50);
  }));
}

// The page's thread's long tasks since it opened: their total blocking time
// as Lighthouse counts it (what each task took beyond 50 ms) and the longest.
export function blockingTime(page) {
  return page.evaluate(() => new Promise((resolve) => {
    let blocking = 0;
    let longest = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        blocking += Math.max(0, entry.duration - 50);
        longest = Math.max(longest, entry.duration);
      }
    }).observe({ type: 'longtask', buffered: true });
    setTimeout(() => resolve({ blocking, longest }), 50);
  }));
}

// The page's CPU over `seconds`, in percent of one core, as the system counts
// the threads of its renderer process (Linux's schedstat, in nanoseconds):
// `page`, its own thread (scripts, layout, painting, messages); `workers`, its
// dedicated workers (the program's, the picture's); `process`, every thread of
// the renderer, its compositor and I/O included. The service worker's caching
// of the whole site, once the reader first waits, is a visit's one-off, not
// the page at rest: it is waited for.
export async function pageCpu(page, seconds) {
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker?.getRegistration();
    if (registration && !registration.active) await navigator.serviceWorker.ready;
  });
  const pid = await rendererPid(page);
  const before = threadTimes(pid);
  const started = Date.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = threadTimes(pid);
  const elapsed = Date.now() - started;
  const percent = (which) => {
    let nanos = 0;
    for (const [tid, thread] of after) if (which(tid, thread.name)) nanos += thread.nanos - (before.get(tid)?.nanos ?? 0);
    return (100 * nanos / 1e6) / elapsed;
  };
  return {
    page: percent((tid) => tid === String(pid)),
    workers: percent((tid, name) => name.startsWith('DedicatedWorker')),
    process: percent(() => true),
  };
}

export const describeCpu = (cpu) => `${(cpu.page + cpu.workers).toFixed(2)}% of one core ` +
  `(its thread ${cpu.page.toFixed(2)}%, its workers ${cpu.workers.toFixed(2)}%; ` +
  `the whole renderer ${cpu.process.toFixed(2)}%)`;

// The process of the renderer that shows `page`, as a moment's trace names it.
async function rendererPid(page) {
  await page.tracing.start({ categories: ['disabled-by-default-devtools.timeline'] });
  const trace = JSON.parse(new TextDecoder().decode(await page.tracing.stop()));
  const started = trace.traceEvents.find((event) => event.name === 'TracingStartedInBrowser');
  const url = page.mainFrame().url();
  const frame = started?.args.data.frames.find((each) => each.url === url && !each.parent);
  if (!frame) throw new Error(`no renderer found for ${url} in the browser's trace`);
  return frame.processId;
}

// Each thread of process `pid`: its name and the nanoseconds it has run.
function threadTimes(pid) {
  const threads = new Map();
  for (const tid of readdirSync(`/proc/${pid}/task`)) {
    try {
      threads.set(tid, { name: readFileSync(`/proc/${pid}/task/${tid}/comm`, 'utf8').trim(),
        nanos: Number(readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]) });
    } catch {
      // The thread ended while the folder was read.
    }
  }
  return threads;
}

// The title fade from white: the first run of palette changes the page saw.
export const TITLE_FADE_RETRACES = 125;
export const RETRACE_HZ = 25175000 / (800 * 449);
export function fadeRetraces(fade) {
  return ((fade.last - fade.first) / 1000) * RETRACE_HZ;
}
export function describeFade(fade) {
  return `title fade: ${((fade.last - fade.first) / 1000).toFixed(3)} s = ${fadeRetraces(fade).toFixed(1)} ` +
    `retraces (${fade.retraces} retrace starts apart on the page's clock; ` +
    `${TITLE_FADE_RETRACES} retraces = ${(TITLE_FADE_RETRACES / RETRACE_HZ).toFixed(3)} s)`;
}
