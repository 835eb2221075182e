// The person's keys, pointer, taps and swipes, queued for the host as events
// (event_kinds.js). Keys go by physical position, and to the reader only while
// the picture has the focus: outside it the page is an ordinary page. The
// pointer goes as the pixel of the 320x200 grid under it, in every video mode.
import { screenCanvas, toggleFullscreen } from './display.js';
import { EventKind } from './event_kinds.js';
import { KEY_USAGES } from './keys.js';
import { push } from './program.js';
import { $, state } from './state.js';

const GRID_WIDTH = 320;
const GRID_HEIGHT = 200;
// After a touch the program's pointer is parked in the corner where it covers
// no title and no button of the frame, as a mouse that left would leave it.
const PARKED = [GRID_WIDTH - 1, GRID_HEIGHT - 1];
// A finger that moves less than this (CSS px) taps; more, it swipes.
const SWIPE_SLOP = 10;
// A finger held still this long presses where it is (holds a frame button).
const HOLD_MILLIS = 300;
// A swipe steps a line per text row of the reader's window it travels (10 of
// the grid's 200 rows); a quick one of at least this many rows turns a page.
const ROW_PIXELS = 10;
const FLICK_ROWS = 4;
const FLICK_MILLIS = 250;
// A held key of the page's own repeats as a PC keyboard's did.
const REPEAT_DELAY_MILLIS = 500;
const REPEAT_MILLIS = 1000 / 15;

const isFullscreenKey = (event) =>
  event.code === 'F11' || (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter'));
const isScreenshotKey = (event) => event.ctrlKey && event.code === 'F5';
// Tab and F6 leave the picture; the reader has no use for either.
const isLeavingKey = (event) => event.code === 'Tab' || event.code === 'F6';

export function askScreenshot() {
  push(EventKind.Screenshot);
}

function key(code, pressed) {
  push(EventKind.Key, KEY_USAGES[code], pressed ? 1 : 0, 0);
}

function keyEvent(event, pressed) {
  // Fullscreen and screenshots belong to the page, not to the program; the
  // host takes a screenshot at its next idle, after the input before it.
  if ((isFullscreenKey(event) || isScreenshotKey(event)) && !(event.target instanceof HTMLInputElement)) {
    event.preventDefault();
    if (pressed && !event.repeat) isScreenshotKey(event) ? askScreenshot() : toggleFullscreen();
    return;
  }
  if (event.target !== screenCanvas) return;
  if (isLeavingKey(event)) {
    if (event.code === 'F6' && pressed) {
      event.preventDefault();
      $('own').focus();
    }
    return;
  }
  const usage = KEY_USAGES[event.code];
  if (usage === undefined) return;
  // The reader's keys must not scroll the page; the browser's own shortcuts
  // (with Ctrl, Alt or Meta) stay the browser's, but Ctrl+Break is the reader's.
  if (!(event.altKey || event.metaKey || event.ctrlKey) || event.code === 'Pause') event.preventDefault();
  push(EventKind.Key, usage, pressed ? 1 : 0, event.ctrlKey ? 1 : 0);
}

function pointerPixel(event) {
  const box = screenCanvas.getBoundingClientRect();
  const x = Math.floor((event.clientX - box.left) * GRID_WIDTH / box.width);
  const y = Math.floor((event.clientY - box.top) * GRID_HEIGHT / box.height);
  const inside = x >= 0 && y >= 0 && x < GRID_WIDTH && y < GRID_HEIGHT;
  return [Math.min(GRID_WIDTH - 1, Math.max(0, x)), Math.min(GRID_HEIGHT - 1, Math.max(0, y)), inside];
}

function pointerMoved(event) {
  const [x, y, inside] = pointerPixel(event);
  push(EventKind.Pointer, x, y, inside ? 1 : 0);
}

// --- the mouse and the pen: pointer and buttons as they are -------------------
function mouseButtons(event) {
  // A pen counts as the left button.
  push(EventKind.Buttons, event.pointerType === 'mouse' ? event.buttons & 7 : (event.buttons !== 0 ? 1 : 0));
}

// --- a finger: a tap clicks where it lands, a hold presses there, a vertical
// swipe scrolls as the keys would, and the program's pointer is parked after.
let touch = null;

function parkPointer() {
  push(EventKind.Pointer, PARKED[0], PARKED[1], 0);
}

function touchDown(event) {
  touch = { id: event.pointerId, x: event.clientX, y: event.clientY, at: event.timeStamp,
    rows: 0, mode: 'pending', timer: 0 };
  touch.timer = setTimeout(() => {
    if (touch === null || touch.mode !== 'pending') return;
    touch.mode = 'hold';
    pointerMoved(event);
    push(EventKind.Buttons, 1);
  }, HOLD_MILLIS);
}

function touchMoved(event) {
  if (touch === null || touch.id !== event.pointerId) return;
  if (touch.mode === 'hold') {
    pointerMoved(event);
    return;
  }
  const dy = event.clientY - touch.y;
  if (touch.mode === 'pending' && Math.hypot(event.clientX - touch.x, dy) < SWIPE_SLOP) return;
  touch.mode = 'swipe';
  const row = screenCanvas.getBoundingClientRect().height * ROW_PIXELS / GRID_HEIGHT;
  // A finger moving up brings in the lines below, as Down does.
  const rows = Math.trunc(-dy / row);
  for (; touch.rows < rows; ++touch.rows) tapKey('ArrowDown');
  for (; touch.rows > rows; --touch.rows) tapKey('ArrowUp');
}

function touchUp(event) {
  if (touch === null || touch.id !== event.pointerId) return;
  clearTimeout(touch.timer);
  if (touch.mode === 'pending' && state.textWaits) {
    // A text screen that waits (NFO.COM's page) waits for a key: a tap is
    // that key.
    tapKey('Space');
  } else if (touch.mode === 'pending') {
    pointerMoved(event);
    push(EventKind.Buttons, 1);
    push(EventKind.Buttons, 0);
  } else if (touch.mode === 'hold') {
    push(EventKind.Buttons, 0);
  } else if (event.timeStamp - touch.at < FLICK_MILLIS && Math.abs(touch.rows) >= FLICK_ROWS) {
    tapKey(touch.rows > 0 ? 'PageDown' : 'PageUp');
  }
  if (touch.mode !== 'swipe') parkPointer();
  touch = null;
}

function tapKey(code) {
  key(code, true);
  key(code, false);
}

function listenToPicture() {
  screenCanvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    screenCanvas.setPointerCapture(event.pointerId);
    screenCanvas.focus({ preventScroll: true });
    if (event.pointerType === 'touch') {
      if (event.isPrimary) touchDown(event);
      return;
    }
    pointerMoved(event);
    mouseButtons(event);
  });
  screenCanvas.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'touch') {
      touchMoved(event);
    } else {
      pointerMoved(event);
    }
  });
  screenCanvas.addEventListener('pointerup', (event) => {
    if (event.pointerType === 'touch') {
      touchUp(event);
    } else {
      mouseButtons(event);
    }
  });
  screenCanvas.addEventListener('pointercancel', (event) => {
    if (event.pointerType !== 'touch') {
      push(EventKind.Buttons, 0);
    } else if (touch !== null) {
      clearTimeout(touch.timer);
      if (touch.mode === 'hold') {
        push(EventKind.Buttons, 0);
        parkPointer();
      }
      touch = null;
    }
  });
  screenCanvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // Keys held while the focus leaves come up.
  screenCanvas.addEventListener('blur', () => push(EventKind.Blur));
}

// --- the reader's keys beside the picture -----------------------------------
// A mouse presses at once. A finger or a pen presses on a tap, or once held
// still for HOLD_MILLIS: one that moves first is panning or swiping the page,
// which the browser then takes (pointercancel), and presses nothing. Held, a
// key repeats as a PC keyboard's did.
function listenToKeys() {
  for (const button of document.querySelectorAll('#controls button')) {
    const code = button.dataset.key;
    let repeat = 0;
    let pending = null;
    const release = () => {
      if (repeat === 0) return;
      clearTimeout(repeat);
      repeat = 0;
      key(code, false);
    };
    const press = (touched) => {
      release();
      key(code, true);
      const again = () => {
        key(code, true);
        repeat = setTimeout(again, REPEAT_MILLIS);
      };
      repeat = setTimeout(again, REPEAT_DELAY_MILLIS);
      if (touched) parkPointer();
    };
    const forget = () => {
      if (pending === null) return;
      clearTimeout(pending.timer);
      pending = null;
    };
    button.addEventListener('pointerdown', (event) => {
      if (event.pointerType === 'mouse') {
        event.preventDefault();
        button.setPointerCapture(event.pointerId);
        press(false);
        return;
      }
      forget();
      pending = { id: event.pointerId, x: event.clientX, y: event.clientY,
        timer: setTimeout(() => {
          pending = null;
          press(true);
        }, HOLD_MILLIS) };
    });
    button.addEventListener('pointermove', (event) => {
      if (pending !== null && pending.id === event.pointerId &&
          Math.hypot(event.clientX - pending.x, event.clientY - pending.y) >= SWIPE_SLOP) forget();
    });
    button.addEventListener('pointerup', (event) => {
      if (pending !== null && pending.id === event.pointerId) {
        forget();
        press(true);
      }
      release();
    });
    button.addEventListener('pointercancel', () => {
      forget();
      release();
    });
    // Enter or Space on the focused button (a click with no pointer).
    // A tap leaves the keys with the picture, as a mouse's press does.
    button.addEventListener('click', (event) => {
      if (event.detail === 0) tapKey(code);
      else screenCanvas.focus({ preventScroll: true });
    });
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }
}

export function listenForInput() {
  window.addEventListener('keydown', (event) => keyEvent(event, true));
  window.addEventListener('keyup', (event) => keyEvent(event, false));
  window.addEventListener('blur', () => push(EventKind.Blur));
  listenToPicture();
  listenToKeys();
  $('screenshot').addEventListener('click', askScreenshot);
}
