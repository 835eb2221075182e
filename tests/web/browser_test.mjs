// The page in Debian's chromium, headless, against quintaro-headless on the
// same steps:
//   - the title, menu pages (by key, by a tap on "- MORE -"), a picture
//     article, an article opened with a mouse click and scrolled, printed with
//     the frame's button, left with the frame's Esc button, the closing and
//     NFO.COM's page, which a key ends: each frame hash equals the headless
//     one, and the printout's .prn equals printer.bin byte for byte;
//   - the picture as the browser composites it, at the menu and an article,
//     matches the headless host's PNG of the frame, drawn by the picture's
//     worker or, in a browser whose workers cannot draw, by the page;
//   - the lights follow the chaser while the menu waits;
//   - Ctrl+Break ends the reader with 255, the normal end with 0, and both
//     leave the text screen and a button to read the issue again, which
//     plays the whole tour again to the same frames;
//   - "Read your own issue" with the end-to-end tests' issue shows the same
//     menu as the headless host, and without GFX.DAT the run-time error 002;
//   - a drop too large for the page, files that are no issue and a cut ART.ZIP
//     never hang the page, and the large one is refused in one line;
//   - ?issue= reads folders and ZIP archives of the site only, and says so
//     when it cannot fetch one; the issue's archive, given by ?issue= (a path
//     or a link) or dropped alone, shows the menu the headless host shows for
//     its folder; one packed by the DOS era's methods shows the menu the
//     headless host shows for it, and a damaged member refuses it in words;
//   - the reader starts before ART.ZIP and NFO.COM are in and keeps the
//     person's keys until they are; the program comes from the plain
//     WebAssembly when its gzip copy is missing or damaged;
//   - a phone, a held mouse button, a keyboard alone and a screen reader
//     (reader_passes.mjs);
//   - the browser finds the page installable, and once its service worker has
//     kept the site, the page opens and reaches the menu with the site gone;
//   - the same tour with ?record, a screenshot (Ctrl+F5 or the button) after
//     each step and one during the title fade: the record the page offers,
//     replayed by quintaro-headless, gives every screenshot's frame hash, the
//     printer bytes and the exit code of the page;
//   - that record given back to the page plays the tour again, to the same
//     frames, printout and end, and so it does when given to a page without
//     ?record (which loads the record program only then); a key takes over a
//     record that waits, and a record with a bad line is refused with its
//     number.
//   - an NFO.COM that never waits leaves the page's thread free: Ctrl+Break
//     reaches it, and the issue reads again.
// It prints, without judging them, the title fade's length, the page's CPU
// while the menu waits (its thread and its workers), the layout shift
// and blocking time on the way to the menu, and the page's longest task while
// NFO.COM never waits.
//
// usage: node browser_test.mjs --site DIR --headless BIN --issue DIR
//                              --make-test-issue BIN [--chromium BIN]
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import {
  blockingTime, describeCpu, describeFade, launch, layoutShift, openPage, pageCpu, pagePoint, pauseRequests, serve, settle, state,
  untilRunning,
} from './harness.mjs';
import { accessibilityPass, heldButtonPass, keyboardPass, phonePass } from './reader_passes.mjs';

const { values: args } = parseArgs({
  options: {
    site: { type: 'string' }, headless: { type: 'string' }, issue: { type: 'string' },
    'make-test-issue': { type: 'string' }, chromium: { type: 'string' },
  },
});
for (const name of ['site', 'headless', 'issue', 'make-test-issue']) {
  if (!args[name]) throw new Error(`--${name} is missing`);
}
if (args.chromium) process.env.CHROMIUM = args.chromium;

const work = mkdtempSync(path.join(tmpdir(), 'quintaro-web-test-'));
let failures = 0;
let passes = 0;
function check(ok, what) {
  if (ok) {
    passes += 1;
  } else {
    failures += 1;
    console.log('FAIL: ' + what);
  }
}

// Runs quintaro-headless on ISSUE with SCRIPT (a script or a record); its
// captures.
function headless(name, issue, script) {
  const out = path.join(work, 'headless-' + name);
  writeFileSync(out + '.script', script);
  execFileSync(args.headless, ['--script', out + '.script', '--out', out, issue], { stdio: 'ignore' });
  const frames = {};
  for (const line of readFileSync(path.join(out, 'frames.txt'), 'utf8').split('\n')) {
    const [shot, hash] = line.split(' ');
    if (hash) frames[shot] = hash;
  }
  const read = (file) => readFileSync(path.join(out, file));
  // Each shot's words: its heading, then its lines.
  const words = Object.fromEntries(Object.keys(frames).map((shot) =>
    [shot, read(shot + '.txt').toString().replace(/\n$/, '').split('\n')]));
  return { frames, words, exit: read('exit.txt').toString().trim(), console: read('console.txt').toString(),
    printer: read('printer.bin'), picture: (shot) => read(shot + '.png') };
}

// --- what the page does at each step, and the same for the headless host -------
const key = (...names) => ({
  script: names.map((name) => 'key ' + (name === 'Escape' ? 'Esc' : name === 'PageDown' ? 'PgDn' : name)).join('\n'),
  async act(page) {
    for (const name of names) {
      await page.keyboard.press(name.length === 1 ? 'Key' + name : name);
      await settle(page);
    }
  },
});
const click = (x, y) => ({
  script: `mouse ${x} ${y}\nclick`,
  async act(page) {
    const [wx, wy] = await pagePoint(page, x, y);
    await page.mouse.move(wx, wy);
    await settle(page);
    await page.mouse.down();
    await page.mouse.up();
    await settle(page);
  },
});
// After a touch the page parks the program's pointer in the far corner.
const tap = (x, y) => ({
  script: `mouse ${x} ${y}\nclick\nmouse 319 199`,
  async act(page) {
    const [wx, wy] = await pagePoint(page, x, y);
    await page.touchscreen.tap(wx, wy);
    await settle(page);
  },
});

// [the step, the shot after it]; a shot named in `seen` is of a moment the
// program waits out a delay (title, closing): the page must have shown it.
const tour = [
  [{ script: 'pause', act: settle }, 'title'],
  [{ script: 'sync', act: settle }, 'menu-1'],
  [key('M'), 'menu-2'],
  [tap(10, 184), 'menu-3'],
  [key('M', 'M'), 'menu-5'],
  [key('C'), 'picture'],
  [key('Space'), 'menu-5-again'],
  [click(10, 60), 'article'],
  [key('ArrowDown', 'PageDown'), 'scrolled'],
  [click(60, 175), 'printed'],
  [click(120, 175), 'menu-after-article'],
  [{ script: 'key Esc\npause', act: (page) => page.keyboard.press('Escape') }, 'closing'],
  [{ script: 'sync', act: settle }, 'nfo'],
];
const seen = new Set(['title', 'closing']);
// NFO.COM's page waits for a key, which ends the reader.
const tourScript = tour.map(([step, shot]) =>
  step.script.replace('key ArrowDown', 'key Down') + `\nshot ${shot}\n`).join('') + 'key Space\n';

// A screenshot of the page's own (Ctrl+F5, or the button); its name and hash.
async function screenshot(page, how) {
  const before = (await state(page)).screenshots.length;
  if (how === 'button') {
    await page.click('#screenshot');
  } else {
    await page.keyboard.down('Control');
    await page.keyboard.press('F5');
    await page.keyboard.up('Control');
  }
  await page.waitForFunction((count) => window.quintaro.state.screenshots.length > count,
    { timeout: 60000, polling: 20 }, before);
  return (await state(page)).screenshots[before];
}

async function waitForEnd(page) {
  await page.waitForFunction(() => window.quintaro.state.ended !== null, { timeout: 120000, polling: 50 });
  return page.evaluate(() => window.quintaro.state.ended);
}

// The tour on the page to its end, each shot's frame against the headless
// run's; `what` names the reading in the failures.
// `atShot(shot)`, if given, looks at each screen as it shows, before its frame
// is compared.
async function playTour(page, expected, what, atShot = async () => {}) {
  for (const [step, shot] of tour) {
    await step.act(page);
    await atShot(shot);
    const want = expected.frames[shot];
    if (seen.has(shot)) {
      if (shot === 'closing') await settle(page);
      const hashes = await page.evaluate(() => window.quintaro.state.hashes);
      check(hashes.includes(want), `${what} ${shot}: the page never showed the headless frame ${want}`);
    } else {
      const now = await page.evaluate(() => window.quintaro.state.frameHash);
      check(now === want, `${what} ${shot}: page ${now}, headless ${want}`);
    }
  }
  await page.keyboard.press('Space');
  const end = await waitForEnd(page);
  check(end.exitCode === 0, `${what} the tour ended with ${end.exitCode}`);
}

// What the picture on the page shows, against the headless host's PNG of the
// same frame: the share of the frame's pixels, a ring at the edges left out
// (the focus outline is drawn over them), whose colour is seen at their
// centres in the picture as the browser composites it, channel by channel
// within `tolerance`. It waits until the picture shows the page's last frame.
async function pictureLikeness(page, png, tolerance = 24) {
  await page.waitForFunction(() => window.quintaro.state.shownHash === window.quintaro.state.frameHash,
    { timeout: 10000, polling: 20 });
  const shown = await (await page.$('#screen')).screenshot({ encoding: 'base64' });
  return page.evaluate(async (shownPng, framePng, tolerance) => {
    const pixels = async (base64) => {
      const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      canvas.getContext('2d').drawImage(bitmap, 0, 0);
      return canvas.getContext('2d').getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [picture, frame] = [await pixels(shownPng), await pixels(framePng)];
    const ring = 4;
    let alike = 0;
    let all = 0;
    for (let y = ring; y < frame.height - ring; y++) {
      for (let x = ring; x < frame.width - ring; x++) {
        const px = Math.floor((x + 0.5) * picture.width / frame.width);
        const py = Math.floor((y + 0.5) * picture.height / frame.height);
        const a = (py * picture.width + px) * 4;
        const b = (y * frame.width + x) * 4;
        all += 1;
        if ([0, 1, 2].every((c) => Math.abs(picture.data[a + c] - frame.data[b + c]) <= tolerance)) alike += 1;
      }
    }
    return alike / all;
  }, shown, png.toString('base64'), tolerance);
}

// Picks `files` with "Read your own issue" and waits for the run they start,
// unless the page is to refuse them (`starts` false).
async function chooseFiles(page, files, starts = true) {
  const runs = (await state(page)).runs;
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#own')]);
  await chooser.accept(files);
  if (!starts) return;
  await page.waitForFunction((before) => window.quintaro.state.runs > before, { timeout: 60000 }, runs);
}

// Until the program waits for input or has ended.
async function restOrEnd(page) {
  await page.waitForFunction(() => {
    const s = window.quintaro.state;
    return s.ended !== null || (s.eventsTaken === s.eventsQueued && s.settled);
  }, { timeout: 60000, polling: 50 });
}

// The end-to-end tests' issue, and the same without GFX.DAT: a run-time error.
const own = path.join(work, 'own');
const zips = path.join(work, 'zips');
mkdirSync(zips);
const ownZip = path.join(zips, 'own.zip');
// The same issue packed by the DOS era's methods, and that archive with a
// member whose shrunk data ends the reader's decoder.
const oldZip = path.join(zips, 'old.zip');
const badZip = path.join(zips, 'bad-shrink.zip');
execFileSync(args['make-test-issue'], [own, ownZip, oldZip, badZip]);
const ownFiles = ['ART.ZIP', 'GFX.DAT', 'GFX.FAT'].map((name) => path.join(own, name));
const noGfx = path.join(work, 'no-gfx');
mkdirSync(noGfx);
for (const name of ['ART.ZIP', 'GFX.FAT']) copyFileSync(path.join(own, name), path.join(noGfx, name));
const noGfxFiles = ['ART.ZIP', 'GFX.FAT'].map((name) => path.join(noGfx, name));
const noGfxExpected = headless('no-gfx', noGfx, '');
const errorLine = noGfxExpected.console.trim().split('\n').pop();

const server = await serve({ '/sample/': args.issue, '/zips/': zips, '/': args.site });
const { browser, close } = await launch();
let measured = {};
try {
  // --- the tour --------------------------------------------------------------
  const expected = headless('tour', args.issue, tourScript);
  check(expected.exit === '0', `the headless tour ended with ${expected.exit}`);
  {
    const { page, log } = await openPage(browser, server.url + '?issue=sample/',
      { width: 1024, height: 800, hasTouch: true });
    await playTour(page, expected, 'first reading:', async (shot) => {
      if (shot === 'menu-1') {
        measured.desktopShift = await layoutShift(page);
        measured.blocking = await blockingTime(page);
      }
      // The picture as the person sees it: the menu in 320x200 and an
      // article's text screen, scaled sharply to the page's box.
      if (shot === 'menu-1' || shot === 'article') {
        const likeness = await pictureLikeness(page, expected.picture(shot));
        check(likeness >= 0.99, `at ${shot} the picture on the page matches the headless frame in ` +
          `${(likeness * 100).toFixed(1)}% of its pixels`);
      }
      if (shot !== 'closing') return;
      // The closing picture has its words as it shows, the menu's are gone.
      await page.waitForFunction(() => window.quintaro.state.screenText.heading === 'The closing picture',
        { timeout: 60000, polling: 20 }).catch(() => {});
      const closing = await state(page);
      check(closing.screenText.heading === 'The closing picture' && closing.status === 'The closing picture' &&
        closing.screenText.lines.some((line) => /boards/.test(line)),
      `at the closing picture the words are ${JSON.stringify(closing.screenText)}, the status "${closing.status}"`);
    });
    const after = await page.evaluate(() => ({
      graphics: window.quintaro.state.graphics, again: !document.getElementById('again').hidden,
      printouts: window.quintaro.state.printouts.map((p) => ({ name: p.name, bytes: Array.from(p.bytes), text: p.text })),
      links: Array.from(document.querySelectorAll('#printout-list a')).map((a) => a.download),
      linkHeights: Array.from(document.querySelectorAll('#printout-list a')).map((a) => a.getBoundingClientRect().height),
      fades: window.quintaro.state.fades,
    }));
    check(!after.graphics, 'the page does not show the text screen after the end');
    check(after.again, 'no button to read the issue again');
    check(after.printouts.length === 1, `${after.printouts.length} printouts, expected 1`);
    if (after.printouts.length === 1) {
      const { name, bytes, text } = after.printouts[0];
      check(Buffer.from(bytes).equals(expected.printer), 'the .prn differs from the headless printer.bin');
      check(text.length > 0 && !text.includes('\r'), 'the .txt is empty or keeps CR');
      // Named by the article printed (the one opened with a click) and its number.
      const title = expected.words.article[0].replace(/^Reading /, '').toLowerCase().split(' ').join('-');
      check(name === `quintaro-${title}-1` && after.links.join(' ') === `${name}.txt ${name}.prn`,
        `the downloads are ${after.links.join(' ')}`);
      check(after.linkHeights.every((height) => height >= 44), `printout links ${after.linkHeights.join(', ')} px high`);
    }
    measured.fade = after.fades[0];
    check(!log.some((line) => line.startsWith('page error')), 'page errors: ' + log.join(' | '));

    // Read again from the start, in the same program: the whole tour again, as
    // from a fresh start.
    await page.click('#again');
    await page.waitForFunction(() => window.quintaro.state.runs === 2, { timeout: 60000 });
    await playTour(page, expected, 'read again:', async (shot) => {
      if (shot !== 'menu-1') return;
      const again = await state(page);
      check(again.status === expected.words['menu-1'][0], `read again, the menu's status is "${again.status}"`);
    });
    await page.close();
  }

  // --- a browser whose workers cannot draw: the page draws the same picture -----
  {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 800 });
    await page.evaluateOnNewDocument(() => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; });
    await page.goto(server.url + '?issue=sample/');
    await untilRunning(page);
    await settle(page);
    const workers = page.workers().map((worker) => path.basename(new URL(worker.url()).pathname));
    check(!workers.includes('picture_worker.js'), `a picture worker started without a canvas to draw on: ${workers}`);
    const likeness = await pictureLikeness(page, expected.picture('menu-1'));
    check(likeness >= 0.99, `drawn by the page, the menu matches the headless frame in ${(likeness * 100).toFixed(1)}% ` +
      'of its pixels');
    await page.close();
  }

  // --- the issue's last files come while the reader starts --------------------------
  // ART.ZIP and NFO.COM are held back: the reader reaches its menu without
  // them, keeps a key until they are in, then opens the article as the
  // headless host does.
  {
    const late = headless('late', args.issue, 'sync\nshot menu\nkey B\nsync\nshot article\n');
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 800 });
    // The worker an earlier pass started would answer for the issue itself.
    await page.setBypassServiceWorker(true);
    const { held, release } = await pauseRequests(page, ['*/issue/ART.ZIP*', '*/issue/NFO.COM*'], 'hold');
    await page.goto(server.url);
    await untilRunning(page);
    await settle(page);
    // They are asked for once the reader first waits.
    for (let tries = 0; held.length < 2 && tries < 100; tries++) await new Promise((resolve) => setTimeout(resolve, 50));
    check(held.length === 2 && (await state(page)).frameHash === late.frames.menu,
      `held back ${held.length} files, the page shows ${(await state(page)).frameHash} instead of the menu`);
    await page.keyboard.press('KeyB');
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const waiting = await state(page);
    check(waiting.eventsTaken < waiting.eventsQueued && waiting.frameHash === late.frames.menu,
      'the reader took a key before ART.ZIP was in');
    await release();
    await settle(page);
    check((await state(page)).frameHash === late.frames.article, 'once ART.ZIP is in, B does not open the article');
    await page.close();
  }

  // --- the tour recorded, and the record replayed headless ----------------------------
  {
    const { page, log } = await openPage(browser, server.url + '?issue=sample/&record',
      { width: 1024, height: 800, hasTouch: true });
    // The first screenshot falls wherever the greeting or the title fade is.
    const shots = [[null, await screenshot(page, 'key')]];
    for (const [step, shot] of tour.slice(1, -2)) {
      await step.act(page);
      shots.push([shot, await screenshot(page, shot === 'printed' ? 'button' : 'key')]);
      await settle(page);
    }
    await page.keyboard.press('Escape');
    await settle(page);
    shots.push(['nfo', await screenshot(page, 'key')]);
    // Its download is offered once the PNG is encoded; the key then ends the run.
    await page.waitForFunction((count) => document.querySelectorAll('#screenshot-list a').length >= count,
      { timeout: 60000, polling: 50 }, shots.length);
    await page.keyboard.press('Space');
    const end = await waitForEnd(page);
    const kept = await page.evaluate(() => ({
      records: window.quintaro.state.records,
      printouts: window.quintaro.state.printouts.map((p) => Array.from(p.bytes)),
      links: Array.from(document.querySelectorAll('#record-list a, #screenshot-list a')).map((a) => a.download),
    }));
    check(kept.records.length === 1, `the page offered ${kept.records.length} records, expected 1`);
    check(kept.links.filter((name) => name.endsWith('.record')).length === 1 &&
      kept.links.filter((name) => name.endsWith('.png')).length === shots.length,
    `the downloads offered are ${kept.links.join(' ')}`);
    const replay = headless('record', args.issue, kept.records[0] || '');
    check(replay.exit === String(end.exitCode), `the replay ended with ${replay.exit}, the page with ${end.exitCode}`);
    for (const [step, { name, hash }] of shots) {
      check(replay.frames[name] === hash, `${name}: the page's frame ${hash}, replayed ${replay.frames[name]}`);
      if (step !== null) {
        check(hash === expected.frames[step], `${step} while recording: page ${hash}, headless tour ${expected.frames[step]}`);
      }
    }
    check(kept.printouts.length === 1 && Buffer.from(kept.printouts[0]).equals(replay.printer),
      'the replayed printer bytes differ from the page\'s printout');
    check(!log.some((line) => line.startsWith('page error')), 'page errors: ' + log.join(' | '));

    // The record played back in the page, from "Read your own issue": the
    // recorded tour's frames, printout and end.
    const recordFile = path.join(work, 'tour.record');
    writeFileSync(recordFile, kept.records[0] || '');
    const checkReplay = async (where, replaying) => {
      const printedBefore = (await state(replaying)).printouts;
      await chooseFiles(replaying, [recordFile]);
      // The run's start and its status come from the worker as two messages.
      const says = await replaying.waitForFunction(() => /Replaying a record/.test(window.quintaro.state.status),
        { timeout: 30000, polling: 20 }).then(() => true, () => false);
      check(says, `${where} does not say it replays: "${(await state(replaying)).status}"`);
      const replayEnd = await waitForEnd(replaying);
      const replayed = await replaying.evaluate(() => ({ hashes: window.quintaro.state.hashes,
        printouts: window.quintaro.state.printouts.map((p) => Array.from(p.bytes)) }));
      check(replayEnd.exitCode === end.exitCode, `${where}'s replay ended with ${replayEnd.exitCode}`);
      check(replayed.printouts.length === printedBefore + 1 &&
        Buffer.from(replayed.printouts.at(-1)).equals(replay.printer),
        `${where}'s replay printed other bytes`);
      for (const [step, { hash }] of shots) {
        if (step !== null) check(replayed.hashes.includes(hash), `${where}'s replay never showed ${step}`);
      }
    };
    await checkReplay('the ?record page', page);

    // A record with a bad line is refused with its number; the issue is read as usual.
    const badRecord = path.join(work, 'bad.record');
    writeFileSync(badRecord, 'locks ncs\nat 1.5\ndown Esc\nat soon\n');
    await chooseFiles(page, [badRecord]);
    await page.waitForFunction(() => /cannot be replayed: line 4: at needs a moment/.test(
      window.quintaro.state.status), { timeout: 60000, polling: 50 }).catch(() => {});
    check(/cannot be replayed: line 4: at needs a moment/.test((await state(page)).status),
      `a bad record: ${(await state(page)).status}`);

    // A record whose only input is an hour away waits in the menu; a key takes over.
    const farRecord = path.join(work, 'far.record');
    writeFileSync(farRecord, 'locks ncs\nat 3600.0\ndown Esc\nup Esc\n');
    await chooseFiles(page, [farRecord]);
    await settle(page);
    await page.keyboard.press('KeyM');  // takes over, and does nothing else
    await settle(page);
    check(/replay is over/.test((await state(page)).status), 'a key did not take the replay over');
    await key('M').act(page);
    check((await state(page)).frameHash === expected.frames['menu-2'], 'after taking over, M did not turn the page');
    await page.close();

    // A plain reading loads the reader's program alone; a record picked while
    // it reads brings the record program, which replays as the ?record page.
    {
      const plain = await openPage(browser, server.url + '?issue=sample/', { width: 1024, height: 800 });
      const programs = () => plain.page.evaluate(() => performance.getEntriesByType('resource')
        .map((entry) => new URL(entry.name).pathname.split('/').pop())
        .filter((name, index, names) => /^quintaro.*\.(js|wasm)$/.test(name) && names.indexOf(name) === index)
        .sort().join(' '));
      await settle(plain.page);
      check(await programs() === 'quintaro.js quintaro.wasm', `a plain reading loaded ${await programs()}`);
      // The service worker, started at the first wait for input, has kept the
      // site (the WebAssembly as its gzip copy, as the page asks for it): its
      // downloads do not hold up the replay.
      await plain.page.waitForFunction(async () => {
        await navigator.serviceWorker.ready;
        return (await caches.match('quintaro-record.wasm')) !== undefined;
      }, { timeout: 60000, polling: 200 });
      await checkReplay('the plain page', plain.page);
      // The record program's worker draws through the picture's worker too.
      const drawn = await plain.page.waitForFunction(() => window.quintaro.state.shownHash ===
        window.quintaro.state.frameHash, { timeout: 10000, polling: 20 }).then(() => true, () => false);
      check(drawn, 'after the record program took over, the picture does not show its last frame');
      check(await programs() === 'quintaro-record.js quintaro-record.wasm quintaro.js quintaro.wasm',
        `after a record was picked, the plain page had loaded ${await programs()}`);
      check(!plain.log.some((line) => line.startsWith('page error')), 'page errors: ' + plain.log.join(' | '));
      await plain.page.close();
    }

    // When the record program cannot be fetched, the page says so and reads
    // the issue without the record.
    {
      const offline = await openPage(browser, server.url + '?issue=sample/', { width: 1024, height: 800 });
      await offline.page.setBypassServiceWorker(true);
      await pauseRequests(offline.page, ['*quintaro-record.*'], 'fail');
      await settle(offline.page);
      await chooseFiles(offline.page, [recordFile]);
      const { status } = await state(offline.page);
      check(/record cannot be replayed: the record player did not load/.test(status),
        `without the record program: ${status}`);
      await settle(offline.page);
      const after = await state(offline.page);
      check(after.runs === 2 && after.ended === null && after.settled,
        'without the record program, the issue was not read again');
      await offline.page.close();
    }
  }

  // --- a finger, a keyboard alone, a screen reader ----------------------------------
  {
    const url = server.url + '?issue=sample/';
    const context = { browser, url, headless, issue: args.issue, expected, check };
    measured.phoneShift = await phonePass(context);
    await heldButtonPass(context);
    await keyboardPass(context);
    await accessibilityPass({ ...context, chooseFiles, good: ownFiles,
      broken: { files: noGfxFiles, errorLine } });
  }

  // --- installed: the page opens without its site ----------------------------------
  {
    // A site of its own, closed below, and an origin of its own for the worker.
    const site = await serve({ '/': args.site });
    const { page, log } = await openPage(browser, site.url);
    const cdp = await page.target().createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0,
      `the page is not installable: ${JSON.stringify(installabilityErrors)}`);
    // Kept: the worker caches the whole site when it installs.
    await page.waitForFunction(async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();  // the worker keeps one cache, of its own name
      return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= 14;
    }, { timeout: 60000, polling: 200 });
    await site.close();
    await page.reload();
    await untilRunning(page);
    await settle(page);
    check((await state(page)).frameHash === expected.frames['menu-1'],
      'without its site, the installed page does not reach the menu');
    check(!log.some((line) => line.startsWith('page error')), 'page errors: ' + log.join(' | '));
    await page.close();
  }

  // --- ?issue= takes folders and archives of the site only -------------------------
  for (const asked of ['../sample/', 'http://127.0.0.1:9/x/', 'zips/own.zip/../../x.zip', 'sample/?x']) {
    const page = await browser.newPage();
    await page.goto(server.url + '?issue=' + encodeURIComponent(asked));
    await page.waitForFunction(() => /must be a folder or a ZIP archive of this site/.test(
      document.getElementById('status').textContent), { timeout: 60000 }).catch(() => {});
    const refused = (await state(page)).status;
    check(/must be a folder or a ZIP archive of this site/.test(refused), `?issue=${asked}: "${refused}"`);
    check((await state(page)).runs === 0, `?issue=${asked} was read`);
    await page.close();
  }
  {
    const page = await browser.newPage();
    await page.goto(server.url + '?issue=zips/none.zip');
    await page.waitForFunction(() => /could not be fetched/.test(document.getElementById('status').textContent),
      { timeout: 60000 });
    check((await state(page)).runs === 0, 'a missing archive was read');
    await page.close();
  }

  // --- the issue's archive, by ?issue= and dropped ---------------------------------
  {
    const zipExpected = headless('own-zip', own, 'sync\nshot menu\n');
    for (const asked of ['zips/own.zip', server.url + 'zips/own.zip']) {
      const { page, log } = await openPage(browser, server.url + '?issue=' + encodeURIComponent(asked));
      await settle(page);
      check((await state(page)).frameHash === zipExpected.frames.menu,
        `?issue=${asked}: the menu differs from the headless one; ${log.join(' | ')}`);
      await page.close();
    }
    const { page } = await openPage(browser, server.url + '?issue=sample/');
    await settle(page);
    await chooseFiles(page, [ownZip]);
    await settle(page);
    check((await state(page)).frameHash === zipExpected.frames.menu,
      'the dropped archive\'s menu differs from the headless one');
    // Shrunk, reduced and imploded members, unpacked by the program's own
    // reader as the headless host's does, and its refusal of a member its
    // decoder stops on, in the same words.
    const oldExpected = headless('old-zip', oldZip, 'sync\nshot menu\n');
    await chooseFiles(page, [oldZip]);
    await settle(page);
    check((await state(page)).frameHash === oldExpected.frames.menu,
      'the dropped archive of the DOS era\'s methods shows another menu than the headless one');
    await chooseFiles(page, [badZip]);
    await page.waitForFunction(() => window.quintaro.state.ended !== null, { timeout: 60000 });
    const refused = await page.evaluate(() => document.getElementById('status').textContent);
    check(/bad-shrink\.zip: its file old\/gfx\.fat its packed data is damaged/.test(refused),
      `a damaged shrunk member: "${refused}"`);
    check(await page.evaluate(() => true), 'the page does not answer after a damaged archive');
    await page.close();
  }

  // --- the CPU while the menu waits, then Ctrl+Break ------------------------------
  {
    const { page } = await openPage(browser, server.url + '?issue=sample/');
    await settle(page);
    const chaserBefore = (await state(page)).lightChanges;
    measured.cpu = await pageCpu(page, 10);
    // The light chaser steps every half second while the menu waits, and the
    // lamps beside the picture show the emulated lock bits, lit and in words.
    // They are drawn a moment after the page hears of a step: the lamps are
    // read until they agree while one is lit, for at most a few steps' time.
    await page.evaluate(() => {
      const read = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
      // The lock bits the lamps show lit, and in words.
      window.lampsShown = () => Array.from(document.querySelectorAll('.light')).reduce((shown, lamp) => {
        read.canvas.width = lamp.width;
        read.canvas.height = lamp.height;
        read.drawImage(lamp, 0, 0);
        // Left of the lamp's name: its fill, green when lit.
        const [r, g] = read.getImageData(Math.floor(lamp.width * 0.08), Math.floor(lamp.height / 2), 1, 1).data;
        const bit = Number(lamp.dataset.bit);
        return { lit: shown.lit | (g > 180 && r < 150 ? bit : 0),
          words: shown.words | (/ on$/.test(lamp.getAttribute('aria-label')) ? bit : 0) };
      }, { lit: 0, words: 0 });
    });
    const lights = await page.waitForFunction(() => {
      const { lit, words } = window.lampsShown();
      const { lights: bits, lightChanges: changes } = window.quintaro.state;
      return bits !== 0 && lit === bits && words === bits && { changes, bits };
    }, { timeout: 2000, polling: 20 }).then((handle) => handle.jsonValue(), () => null);
    check(lights !== null, 'the lamps beside the picture, lit or in words, do not show the PC\'s lock bits');
    if (lights) check(lights.changes - chaserBefore >= 5, `the lights changed ${lights.changes - chaserBefore} times in 10 s`);
    await page.keyboard.down('Control');
    await page.keyboard.press('Pause');
    await page.keyboard.up('Control');
    const end = await waitForEnd(page);
    check(end.exitCode === 255, `Ctrl+Break ended the reader with ${end.exitCode}`);

    // --- the person's own issue ---------------------------------------------------
    const ownExpected = headless('own', own, 'sync\nshot menu\n');
    await chooseFiles(page, ownFiles);
    await settle(page);
    check((await state(page)).frameHash === ownExpected.frames.menu,
      'the own issue\'s menu differs from the headless one');

    // Without GFX.DAT, picked while the reader runs.
    check(noGfxExpected.exit === '2', `headless without GFX.DAT: exit ${noGfxExpected.exit}`);
    await chooseFiles(page, noGfxFiles);
    const noGfxEnd = await waitForEnd(page);
    check(noGfxEnd.exitCode === 2, `without GFX.DAT the page ended with ${noGfxEnd.exitCode}`);
    const noGfxStatus = (await state(page)).status;
    check(/lacks GFX\.DAT\. The reader stopped with error 2/.test(noGfxStatus), `without GFX.DAT: ${noGfxStatus}`);
    check(errorLine.includes('002') && noGfxEnd.screenText.includes(errorLine),
      `the text screen does not show "${errorLine}": ${noGfxEnd.screenText}`);

    // --- bad input -----------------------------------------------------------
    const bad = path.join(work, 'bad');
    mkdirSync(bad);
    writeFileSync(path.join(bad, 'photo.jpg'), Buffer.alloc(50000, 0xd8));
    writeFileSync(path.join(bad, 'GFX.DAT'), '');
    truncateSync(path.join(bad, 'GFX.DAT'), 3 * 1024 ** 3);  // sparse: never read
    const runsBefore = (await state(page)).runs;
    await chooseFiles(page, ['photo.jpg', 'GFX.DAT'].map((name) => path.join(bad, name)), false);
    await page.waitForFunction(() => /Nothing was read/.test(window.quintaro.state.status),
      { timeout: 10000, polling: 50 }).catch(() => {});
    const refusal = (await state(page)).status;
    check(/Too much to read at once \(3\.0 GB/.test(refusal) && !refusal.includes('\n'),
      `a 3 GB drop is not refused in one line: ${refusal}`);
    check((await state(page)).runs === runsBefore, 'a refused drop started the reader');
    await chooseFiles(page, [path.join(bad, 'photo.jpg')]);
    const badEnd = await waitForEnd(page);
    check(badEnd.exitCode === 2, `a photo alone ended the reader with ${badEnd.exitCode}`);
    const notAnIssue = (await state(page)).status;
    check(/does not look like an issue/.test(notAnIssue), `a photo alone: ${notAnIssue}`);

    const cut = path.join(work, 'cut');
    mkdirSync(cut);
    for (const name of ['GFX.DAT', 'GFX.FAT']) copyFileSync(path.join(own, name), path.join(cut, name));
    const zip = readFileSync(path.join(own, 'ART.ZIP'));
    writeFileSync(path.join(cut, 'ART.ZIP'), zip.subarray(0, zip.length >> 1));
    await chooseFiles(page, ['ART.ZIP', 'GFX.DAT', 'GFX.FAT'].map((name) => path.join(cut, name)));
    await restOrEnd(page);
    for (const name of ['A', 'B', 'C']) {
      if ((await state(page)).ended !== null) break;
      await page.keyboard.press('Key' + name);
      await restOrEnd(page);
      await page.keyboard.press('Escape');
      await restOrEnd(page);
    }
    check(await page.evaluate(() => true), 'the page does not answer after a cut ART.ZIP');

    // Damaged files named in plain words: a GFX.FAT with a junk number, an
    // ART.ZIP of junk (the archive's own ending, exit code 0).
    const damaged = async (name, bytes, act) => {
      const folder = path.join(work, 'damaged-' + name);
      mkdirSync(folder, { recursive: true });
      for (const file of ['ART.ZIP', 'GFX.DAT', 'GFX.FAT']) copyFileSync(path.join(own, file), path.join(folder, file));
      writeFileSync(path.join(folder, name), bytes);
      await chooseFiles(page, ['ART.ZIP', 'GFX.DAT', 'GFX.FAT'].map((file) => path.join(folder, file)));
      await act();
      const stopped = await waitForEnd(page);
      const { status } = await state(page);
      return { ...stopped, status, error: await page.$eval('#status', (p) => p.classList.contains('error')) };
    };
    const junkFat = await damaged('GFX.FAT', 'MAIN.VGA\r\nnot a number\r\n1\r\n', async () => {});
    check(junkFat.exitCode === 106 && junkFat.error &&
      /error 106 while reading GFX\.FAT: it is damaged, or not a file of an issue/.test(junkFat.status),
    `a junk GFX.FAT: ${junkFat.exitCode}, "${junkFat.status}"`);
    const junkZip = await damaged('ART.ZIP', Buffer.alloc(3000, 0x55), async () => {
      await restOrEnd(page);
      if ((await state(page)).ended === null) await page.keyboard.press('KeyB');
    });
    check(junkZip.exitCode === 0 && junkZip.error && /stopped reading ART\.ZIP: it is damaged/.test(junkZip.status),
      `a junk ART.ZIP: ${junkZip.exitCode}, "${junkZip.status}"`);

    // An NFO.COM that never waits (jmp $) keeps the program busy in its
    // worker: the page's thread stays free, and Ctrl+Break reaches the
    // program and ends NFO.COM (a break before it starts is the reader's
    // and dropped, so it is pressed until the reader ends); then the issue
    // reads again.
    const busy = path.join(work, 'busy');
    mkdirSync(busy);
    for (const file of ['ART.ZIP', 'GFX.DAT', 'GFX.FAT']) copyFileSync(path.join(own, file), path.join(busy, file));
    writeFileSync(path.join(busy, 'NFO.COM'), Buffer.from([0xeb, 0xfe]));
    await chooseFiles(page, ['ART.ZIP', 'GFX.DAT', 'GFX.FAT', 'NFO.COM'].map((file) => path.join(busy, file)));
    await settle(page);
    await page.evaluate(() => {
      window.busyTasks = [];
      new PerformanceObserver((list) => window.busyTasks.push(...list.getEntries().map((entry) => entry.duration)))
        .observe({ type: 'longtask' });
    });
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !window.quintaro.state.graphics, { timeout: 60000, polling: 50 });
    const busyFrom = Date.now();
    while ((await state(page)).ended === null && Date.now() - busyFrom < 60000) {
      await page.keyboard.down('Control');
      await page.keyboard.press('Pause');
      await page.keyboard.up('Control');
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
    const busyEnd = await waitForEnd(page);
    check(busyEnd.exitCode === 0, `Ctrl+Break during a busy NFO.COM ended the reader with ${busyEnd.exitCode}`);
    measured.busyTask = Math.max(0, ...await page.evaluate(() => window.busyTasks));
    const busyRuns = (await state(page)).runs;
    await page.click('#again');
    await page.waitForFunction((before) => window.quintaro.state.runs > before, { timeout: 60000 }, busyRuns);
    await settle(page);
    check((await state(page)).frameHash === ownExpected.frames.menu,
      'after a busy NFO.COM, "Read the issue again" did not reach the menu');

    // The sample issue again: no message of the damaged ones is left.
    const runs = (await state(page)).runs;
    await page.click('#sample');
    await page.waitForFunction((before) => window.quintaro.state.runs > before, { timeout: 60000 }, runs);
    await settle(page);
    const sample = await page.evaluate(() => ({ status: window.quintaro.state.status,
      error: document.getElementById('status').classList.contains('error'),
      notice: document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent }));
    check(sample.status === expected.words['menu-1'][0] && !sample.error && sample.notice === '',
      `after "Read the sample issue": ${JSON.stringify(sample)}`);
  }
} finally {
  await close();
  await server.close();
  rmSync(work, { recursive: true, force: true });
}

if (measured.fade) console.log(describeFade(measured.fade));
for (const [where, shift] of [['desktop', measured.desktopShift], ['phone', measured.phoneShift]]) {
  if (shift !== undefined) console.log(`layout shift on the way to the menu, ${where}: ${shift.toFixed(4)}`);
}
if (measured.blocking !== undefined) {
  console.log(`the page's thread on the way to the menu, desktop: ${measured.blocking.blocking.toFixed(0)} ms ` +
    `of blocking time, longest task ${measured.blocking.longest.toFixed(0)} ms`);
}
if (measured.busyTask !== undefined) {
  console.log(`the page's longest task while NFO.COM never waited: ${measured.busyTask.toFixed(0)} ms`);
}
if (measured.cpu !== undefined) {
  console.log(`page CPU while the menu waits, over 10 s: ${describeCpu(measured.cpu)}`);
}
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures > 0 ? 1 : 0);
