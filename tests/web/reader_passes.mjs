// The browser test's passes for readers without a mouse, run in its one
// browser beside the tour:
//   - phone: portrait and landscape, touch only: a whole reading by taps and
//     swipes (a title, an article scrolled and read to its end, printed, a
//     picture article, the end with NFO.COM's page, which a tap on the picture
//     ends as a key, and reading again), each screen's frame hash equal to
//     quintaro-headless on the same steps, the printout equal to its printer
//     bytes; a pan that starts on a key presses nothing; every control at
//     least 44x44 and inside the viewport; a notice beside the picture for
//     the printout; NFO.COM's page readable as text under the picture;
//   - keyboard: Tab reaches every control in order, the reader takes its keys
//     while the picture has the focus, F6 leaves it, and after the end the
//     focus is on "Read the issue again";
//   - a held mouse button: a 0.1 s click on PRINT prints the article once, as
//     quintaro-headless does for `press left`, `wait 100`, `release left`,
//     and a 1 s hold on Down scrolls one line at the press and then at most
//     one a frame from half a second on;
//   - accessibility: the accessibility tree holds the menu's titles, the
//     article's visible lines after a scroll as quintaro-headless words them
//     for the same steps, each once, after the scene's heading and without
//     rules of punctuation, and the error of a damaged issue, gone on the
//     next run.
import { layoutShift, pagePoint, settle, state, untilRunning } from './harness.mjs';
import { spokenLine, spokenLines } from '../../web/spoken.js';

const GRID_HEIGHT = 200;

async function waitForEnd(page) {
  await page.waitForFunction(() => window.quintaro.state.ended !== null, { timeout: 120000, polling: 50 });
  return page.evaluate(() => window.quintaro.state.ended);
}

const hash = async (page) => (await state(page)).frameHash;

// Touch steps, each with its script line for quintaro-headless.
function touchSteps(page) {
  return {
    // A tap on the picture clicks there; the page then parks the pointer.
    async tapPicture(x, y) {
      const [wx, wy] = await pagePoint(page, x, y);
      await page.touchscreen.tap(wx, wy);
      await settle(page);
      return `mouse ${x} ${y}\nclick\nmouse 319 199\n`;
    },
    // One of the reader's keys beside the picture; `ends` when it ends the reader.
    async tapKey(code, name, ends = false) {
      const box = await page.$eval(`#controls button[data-key="${code}"]`, (button) => {
        const r = button.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
      await page.touchscreen.tap(box.x, box.y);
      if (!ends) await settle(page);
      return `key ${name}\n`;
    },
    // A finger put on one of the reader's keys that pans the page away: the
    // browser takes the pan, and the key is not pressed.
    async panFromKey(code) {
      const box = await page.$eval(`#controls button[data-key="${code}"]`, (button) => {
        const r = button.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
      const touch = await page.touchscreen.touchStart(box.x, box.y);
      for (let step = 1; step <= 4; ++step) await touch.move(box.x, box.y - step * 25);
      await touch.end();
      await new Promise((resolve) => setTimeout(resolve, 600));  // past a hold and its repeat
    },
    // A slow swipe up by `rows` text rows: a line down for each.
    async swipeUp(rows) {
      const [x, from] = await pagePoint(page, 160, 150);
      const [, to] = await pagePoint(page, 160, 150 - rows * 10 - 5);
      const touch = await page.touchscreen.touchStart(x, from);
      await touch.move(x, (from + to) / 2);
      await touch.move(x, to);
      await new Promise((resolve) => setTimeout(resolve, 400));
      await touch.end();
      await settle(page);
      return 'key Down\n'.repeat(rows);
    },
  };
}

// Every visible control is at least 44x44 and inside the viewport, and the
// page is no wider than the window.
async function checkLayout(page, check, what) {
  const found = await page.evaluate(() => {
    const controls = Array.from(document.querySelectorAll('button, a, summary, #screen'))
      .filter((element) => element.getClientRects().length > 0 && !element.closest('[hidden]'));
    return {
      overflow: document.documentElement.scrollWidth - window.innerWidth,
      small: controls.filter((element) => element.tagName === 'BUTTON').map((element) => {
        const r = element.getBoundingClientRect();
        return { name: element.textContent, width: r.width, height: r.height };
      }).filter((r) => r.width < 44 || r.height < 44),
      outside: controls.map((element) => {
        const r = element.getBoundingClientRect();
        return { name: element.id || element.textContent, left: r.left, right: r.right };
      }).filter((r) => r.left < 0 || r.right > window.innerWidth + 0.5),
    };
  });
  check(found.overflow <= 0, `${what}: the page is ${found.overflow} px wider than the window`);
  check(found.small.length === 0, `${what}: controls under 44x44: ${JSON.stringify(found.small)}`);
  check(found.outside.length === 0, `${what}: controls outside the viewport: ${JSON.stringify(found.outside)}`);
}

export async function phonePass({ browser, url, headless, issue, check }) {
  const phone = { width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
  const page = await browser.newPage();
  await page.setViewport(phone);
  await page.goto(url);
  await untilRunning(page);
  await settle(page);
  const shifted = await layoutShift(page);
  await checkLayout(page, check, 'phone upright');
  const touch = touchSteps(page);
  const menuHash = await hash(page);
  const queued = (await state(page)).eventsQueued;
  await touch.panFromKey('KeyM');
  await touch.panFromKey('Escape');
  check((await state(page)).eventsQueued === queued && await hash(page) === menuHash,
    'a pan that started on M or Esc pressed it');
  await page.evaluate(() => window.scrollTo(0, 0));
  let script = 'sync\n';
  const seen = {};
  const shoot = async (name) => {
    seen[name] = await hash(page);
    script += `shot ${name}\n`;
  };
  await shoot('menu');
  script += await touch.tapPicture(160, 80);  // B, CREDITS
  await shoot('article');
  script += await touch.swipeUp(3);
  await shoot('swiped');
  // Read to the end with PgDn.
  for (let pages = 0; pages < 40; ++pages) {
    const { lines } = (await state(page)).screenText;
    const [, last, count] = /Lines \d+ to (\d+) of (\d+)/.exec(lines[lines.length - 1] || '') || [];
    if (last !== undefined && last === count) break;
    script += await touch.tapKey('PageDown', 'PgDn');
  }
  await shoot('end-of-article');
  script += await touch.tapKey('KeyP', 'P');
  await page.waitForFunction(() => window.quintaro.state.printouts.length === 1, { timeout: 60000, polling: 100 });
  const notice = await page.$eval('#toast', (toast) => {
    const r = toast.getBoundingClientRect();
    return { hidden: toast.hidden, text: toast.textContent, inside: r.top >= 0 && r.bottom <= window.innerHeight };
  });
  check(!notice.hidden && notice.inside && /Printout 1/.test(notice.text),
    `no notice beside the picture for the printout: ${JSON.stringify(notice)}`);
  script += await touch.tapKey('Escape', 'Esc');
  await shoot('back');
  for (let turn = 0; turn < 4; ++turn) script += await touch.tapKey('KeyM', 'M');
  script += await touch.tapPicture(160, 100);  // C on titles 21-25: a picture
  await shoot('picture');
  script += await touch.tapPicture(160, 100);
  await shoot('menu-again');
  await page.setViewport({ ...phone, width: 844, height: 390 });
  await settle(page);
  // The page lays itself out again at the resize and in the frame after it.
  await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().height >=
    0.85 * window.innerHeight, { timeout: 5000, polling: 50 }).catch(() => {});
  await checkLayout(page, check, 'phone on its side');
  const box = await page.$eval('#screen', (canvas) => canvas.getBoundingClientRect().height);
  check(box >= 0.85 * 390, `on its side the picture is ${box} px high of 390`);
  script += await touch.tapKey('Escape', 'Esc');
  // NFO.COM's page, upright: its text under the picture, at a size to read.
  await page.setViewport(phone);
  await settle(page);
  // The program may have settled before the resize: the page lays itself out
  // upright in the frame after it.
  await page.waitForFunction(() => document.body.classList.contains('portrait'),
    { timeout: 5000, polling: 50 }).catch(() => {});
  const plainText = await page.$eval('#screen-plain', (pre) => ({
    shown: pre.getClientRects().length > 0, text: pre.textContent,
    size: parseFloat(getComputedStyle(pre).fontSize), width: pre.getBoundingClientRect().right }));
  const { screenText } = await state(page);
  check(plainText.shown && plainText.size >= 11 && plainText.width <= phone.width &&
    screenText.lines.every((line) => plainText.text.includes(line)),
  `NFO.COM's page is not shown as text under the picture: ${JSON.stringify({ ...plainText, text: undefined })}`);
  // It waits for a key: a tap on the picture is that key.
  const [tx, ty] = await pagePoint(page, 160, 100);
  await page.touchscreen.tap(tx, ty);
  script += 'key Space\n';
  const end = await waitForEnd(page);
  script += 'pause\n';
  const expected = headless('phone', issue, script);
  for (const [name, frame] of Object.entries(seen)) {
    check(frame === expected.frames[name], `phone ${name}: page ${frame}, headless ${expected.frames[name]}`);
  }
  check(seen.swiped !== seen.article, 'a swipe did not scroll the article');
  const printed = await page.evaluate(() => Array.from(window.quintaro.state.printouts[0].bytes));
  check(Buffer.from(printed).equals(expected.printer), 'the phone\'s printout differs from the headless one');
  check(end.exitCode === 0, `the phone's reading ended with ${end.exitCode}`);
  await page.setViewport(phone);
  const again = await page.$eval('#again', (button) => {
    const r = button.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await page.touchscreen.tap(again.x, again.y);
  await page.waitForFunction(() => window.quintaro.state.runs === 2, { timeout: 60000 });
  await settle(page);
  check(await hash(page) === seen.menu, 'reading again on the phone does not reach the menu');
  await page.close();
  return shifted;
}

export async function heldButtonPass({ browser, url, headless, issue, check }) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 900 });
  await page.goto(url);
  await untilRunning(page);
  await settle(page);
  await page.keyboard.press('KeyB');
  await settle(page);
  const hold = async (x, y, millis) => {
    const [wx, wy] = await pagePoint(page, x, y);
    await page.mouse.move(wx, wy);
    await settle(page);
    await page.mouse.down();
    await new Promise((resolve) => setTimeout(resolve, millis));
    await page.mouse.up();
    await settle(page);
    return hash(page);
  };
  const printed = await hold(60, 175, 100);
  await page.waitForFunction(() => window.quintaro.state.printouts.length > 0, { timeout: 60000, polling: 100 });
  const held = await hold(37, 185, 1000);
  // The reference: the click, then the article scrolled a line at a time.
  let script = 'sync\nkey b\nsync\nmouse 60 175\npress left\nwait 100\nrelease left\nsync\nshot printed\n';
  script += 'mouse 37 185\nsync\n';
  for (let n = 1; n <= 43; ++n) script += `key Down\nshot lines_${n}\n`;
  const expected = headless('held', issue, script);
  const printouts = await page.evaluate(() => window.quintaro.state.printouts.map((p) => Array.from(p.bytes)));
  check(printouts.length === 1 && Buffer.from(printouts[0]).equals(expected.printer),
    `a 0.1 s click on PRINT gave ${printouts.length} printouts, not the headless one`);
  check(printed === expected.frames.printed, `after the click, page ${printed}, headless ${expected.frames.printed}`);
  const lines = Number((Object.entries(expected.frames).find(
    ([name, frame]) => name.startsWith('lines_') && frame === held) || ['lines_0'])[0].slice(6));
  // One at the press, one when half a second is up, then at most one a frame
  // for a hold that a busy machine stretched to 1.3 s.
  const most = 2 + Math.floor(0.8 * 70.086);
  check(lines > 2 && lines <= most, `a 1 s hold on Down scrolled ${lines} lines`);
  await page.close();
}

const focused = (page) => page.evaluate(() => {
  const element = document.activeElement;
  if (element === null || element === document.body) return '';
  return element.id || element.getAttribute('aria-label') || element.textContent.trim();
});

export async function keyboardPass({ browser, url, expected, check }) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 800 });
  await page.goto(url);
  await untilRunning(page);
  await settle(page);
  check(await focused(page) === 'screen', `at the start the focus is on ${await focused(page)}`);
  // Tab from the picture round the page and back to it.
  const order = [];
  for (let press = 0; press < 30; ++press) {
    await page.keyboard.press('Tab');
    const now = await focused(page);
    if (now === 'screen') break;
    if (now !== '') order.push(now);
  }
  const wanted = ['Esc: back', 'M: next menu page', 'Up: a line up', 'Down: a line down', 'PgUp: a page up',
    'PgDn: a page down', 'P: print', 'plain text and HTML edition', 'own', 'screenshot', 'fullscreen'];
  check(JSON.stringify(order) === JSON.stringify(wanted), `Tab visits ${order.join(', ')}`);
  check(await focused(page) === 'screen', 'Tab does not come back to the picture');
  // Fullscreen from its button, by the keyboard, and back: the keys are the
  // picture's again.
  await page.focus('#fullscreen');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 }).catch(() => {});
  const inFullscreen = await focused(page);
  await page.evaluate(() => document.exitFullscreen().catch(() => {}));
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 }).catch(() => {});
  check(inFullscreen === 'screen' && await focused(page) === 'screen',
    `around fullscreen the focus was on ${inFullscreen}, then ${await focused(page)}`);
  // Tab gave the reader nothing; M now does.
  await page.keyboard.press('KeyM');
  await settle(page);
  check(await hash(page) === expected.frames['menu-2'], 'the focused picture did not take M');
  await page.keyboard.press('F6');
  check(await focused(page) === 'own', `F6 left the picture for ${await focused(page)}`);
  const queued = (await state(page)).eventsQueued;
  await page.keyboard.press('KeyM');
  check((await state(page)).eventsQueued === queued, 'a key outside the picture reached the reader');
  await page.keyboard.down('Shift');
  for (let press = 0; press < 20 && await focused(page) !== 'screen'; ++press) await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  await page.keyboard.press('Escape');
  await settle(page);
  await page.keyboard.press('Escape');  // NFO.COM's page waits for a key
  await waitForEnd(page);
  check(await focused(page) === 'again', `after the end the focus is on ${await focused(page)}`);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.quintaro.state.runs === 2, { timeout: 60000 });
  check(await focused(page) === 'screen', 'reading again from the keyboard leaves the focus elsewhere');
  await page.close();
}

const plain = (text) => text.replace(/\s+/g, ' ').trim();

// The names of the accessibility tree, flattened, their blanks as one.
async function spoken(page) {
  const names = [];
  const walk = (node) => {
    if (node.name) names.push(plain(node.name));
    for (const child of node.children || []) walk(child);
  };
  walk(await page.accessibility.snapshot());
  return names;
}

export async function accessibilityPass({ browser, url, headless, issue, chooseFiles, broken, good, check }) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 800 });
  await page.goto(url);
  await untilRunning(page);
  await settle(page);
  const steps = ['key B', 'key Down', 'key Down', 'key Down', 'key PgDn'];
  const words = headless('words', issue, `sync\nshot menu\n${steps.join('\n')}\nsync\nshot scrolled\n`).words;
  const menu = await spoken(page);
  for (const line of words.menu.slice(1)) check(menu.includes(line), `the menu's "${line}" is not spoken`);
  for (const step of steps) {
    await page.keyboard.press({ 'key B': 'KeyB', 'key Down': 'ArrowDown', 'key PgDn': 'PageDown' }[step]);
    await settle(page);
  }
  const article = await spoken(page);
  // Each line once, as it is spoken, after the heading.
  const lines = spokenLines(words.scrolled.slice(1)).map(plain);
  for (const line of lines) {
    const times = article.filter((name) => name === line).length;
    const shown = lines.filter((other) => other === line).length;
    check(times === shown, `the article's "${line}" is in the tree ${times} times, on the screen ${shown}`);
  }
  check(!article.includes(words.menu[1]), 'the menu is still spoken in the article');
  const heading = article.indexOf(words.scrolled[0]);
  check(heading >= 0 && heading < article.indexOf(lines[0]),
    `the status does not say "${words.scrolled[0]}" before the lines`);
  // The first article screen: no rule of punctuation or box drawing spoken, no
  // word spelt out, though the screen has them.
  await page.keyboard.press('Escape');
  await settle(page);
  await page.keyboard.press('KeyA');
  await settle(page);
  const { screenText } = await state(page);
  const first = await spoken(page);
  const rule = /([^\p{L}\p{N}\s])\1{3,}|[*=\-]{4,}|[\u2500-\u259f\u25a0]/u;
  check(screenText.lines.some((line) => rule.test(line) || spokenLine(line) !== line.trim()),
    'the first article has no decoration to leave out');
  check(!first.some((name) => rule.test(name)), `a rule is spoken: ${first.find((name) => rule.test(name))}`);
  check(!first.some((name) => /(^|\s)(\p{L} ){3,}\p{L}(\s|$)/u.test(name)), 'a word is spelt out');
  // A damaged issue: its error is spoken, and gone in the next run.
  await chooseFiles(page, broken.files);
  const end = await waitForEnd(page);
  const error = await spoken(page);
  check(error.some((name) => name.includes(broken.errorLine)), `the error "${broken.errorLine}" is not spoken`);
  check(end.exitCode !== 0, 'the damaged issue ended well');
  await chooseFiles(page, good);
  await settle(page);
  check(!(await spoken(page)).some((name) => name.includes(broken.errorLine)),
    'the last run\'s error is still spoken');
  await page.close();
}
