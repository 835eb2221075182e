// How long the page takes to show what an input did: from the page's own
// keydown, pointerdown or pointermove to the end of the first animation frame
// whose canvas differs from what it showed before. Pointer moves over the menu,
// Down/Up in an article, clicks on the article's Down and Up buttons, COUNT of
// each; each input is sent once the canvas has been still for a while, at a
// random moment, so it falls anywhere in the program's loop.
//
// usage: node bench/input_latency/page.mjs [SITE] [COUNT]   (default
//        build/web/site, 20; after scripts/setup and scripts/build web)
import path from 'node:path';
import { launch, openPage, pagePoint, serve, settle } from '../../tests/web/harness.mjs';

const site = path.resolve(process.argv[2] || 'build/web/site');
const count = Number(process.argv[3] || 20);
const STILL_MILLIS = 300;
const GIVE_UP_MILLIS = 1000;
const MAX_JITTER_MILLIS = 100;
const CLICK_HOLD_MILLIS = 20;  // a quick click

// Runs in the page: watches the canvas, and times the next input of a kind.
function installWatch() {
  const screen = document.getElementById('screen');
  // The canvas is the display enlarged by whole multiples: one pixel of each
  // block, read at the display's own size, tells every change.
  const small = document.createElement('canvas');
  small.width = 320;
  small.height = 200;
  const context = small.getContext('2d', { willReadFrequently: true });
  context.imageSmoothingEnabled = false;
  const read = () => {
    context.clearRect(0, 0, 320, 200);
    context.drawImage(screen, 0, 0, 320, 200);
    return context.getImageData(0, 0, 320, 200).data;
  };
  const same = (a, b) => a.every((value, i) => value === b[i]);
  let armed = null;
  for (const type of ['keydown', 'pointerdown', 'pointermove']) {
    window.addEventListener(type, () => {
      if (armed && armed.type === type && armed.sent === null) armed.sent = performance.now();
    }, { capture: true });
  }
  // A task posted from an animation frame runs after that frame's callbacks
  // (the page draws in one) and its rendering.
  const afterFrame = (then) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = then;
    channel.port2.postMessage(0);
  });
  window.latencyWatch = {
    still: (millis) => new Promise((resolve) => {
      let last = read();
      let since = performance.now();
      const look = () => {
        const now = read();
        if (!same(now, last)) {
          last = now;
          since = performance.now();
        }
        if (performance.now() - since >= millis) resolve();
        else setTimeout(look, 10);
      };
      look();
    }),
    arm: (type) => { armed = { type, before: read(), sent: null }; },
    // Milliseconds from the input to the frame that shows it; null if none did
    // within `giveUp` of the input (or of this call, when the input never came).
    result: (giveUp) => new Promise((resolve) => {
      const asked = performance.now();
      const look = () => {
        const now = performance.now();
        if (armed.sent !== null && !same(read(), armed.before)) {
          resolve(now - armed.sent);
        } else if (now - (armed.sent ?? asked) > giveUp) {
          resolve(null);
        } else {
          afterFrame(look);
        }
      };
      look();
    }),
  };
}

const sleep = (millis) => new Promise((resolve) => setTimeout(resolve, millis));

function percentile(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.max(Math.ceil(share * sorted.length), 1) - 1];
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const n = sorted.length;
  return n % 2 === 1 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

// Sends `count` inputs made by `send(i)`, each after the canvas kept still.
async function measure(page, name, type, send, before = async () => {}) {
  const shown = [];
  let missed = 0;
  for (let i = 0; i < count; ++i) {
    await before(i);
    await page.evaluate((millis) => window.latencyWatch.still(millis), STILL_MILLIS);
    await sleep(Math.random() * MAX_JITTER_MILLIS);
    await page.evaluate((kind) => window.latencyWatch.arm(kind), type);
    const result = page.evaluate((millis) => window.latencyWatch.result(millis), GIVE_UP_MILLIS);
    await send(i);
    const millis = await result;
    if (millis === null) missed += 1;
    else shown.push(millis);
  }
  const summary = shown.length === 0 ? 'nothing shown'
    : `median ${median(shown).toFixed(1)} ms, 90th percentile ${percentile(shown, 0.9).toFixed(1)} ms`;
  console.log(`${name}: ${summary}, ${missed} of ${count} missed`);
}

const server = await serve({ '/': site });
const { browser, close } = await launch();
try {
  const { page } = await openPage(browser, server.url);
  await settle(page);
  await page.evaluate(installWatch);
  const menuPoints = [await pagePoint(page, 100, 80), await pagePoint(page, 200, 120)];
  await measure(page, 'pointer', 'pointermove', (i) => page.mouse.move(...menuPoints[i % 2]));
  await page.keyboard.press('KeyB');
  await settle(page);
  await measure(page, 'key', 'keydown', (i) => page.keyboard.press(i % 2 === 0 ? 'ArrowDown' : 'ArrowUp'));
  // The article frame's Down and Up buttons.
  const buttons = [await pagePoint(page, 37, 184), await pagePoint(page, 16, 184)];
  await measure(page, 'click', 'pointerdown', async () => {
    await page.mouse.down();
    await sleep(CLICK_HOLD_MILLIS);
    await page.mouse.up();
  }, (i) => page.mouse.move(...buttons[i % 2]));
} finally {
  await close();
  await server.close();
}
