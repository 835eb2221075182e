// The person's keys, pointer and taps, queued for the host as events
// (event_kinds.js). Keys go by physical position; the pointer as the pixel of
// the 320x200 grid under it, in every video mode.
import { screenCanvas, toggleFullscreen, view } from './display.js';
import { EventKind } from './event_kinds.js';
import { KEY_USAGES } from './keys.js';
import { push } from './program.js';
import { $ } from './state.js';

const GRID_WIDTH = 320;
const GRID_HEIGHT = 200;

const isFullscreenKey = (event) =>
  event.code === 'F11' || (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter'));
const isScreenshotKey = (event) => event.ctrlKey && event.code === 'F5';

export function askScreenshot() {
  push(EventKind.Screenshot);
}

function keyEvent(event, pressed) {
  if (event.target instanceof HTMLButtonElement || event.target instanceof HTMLInputElement) return;
  // Fullscreen and screenshots belong to the page, not to the program; the
  // host takes a screenshot at its next idle, after the input before it.
  if (isFullscreenKey(event) || isScreenshotKey(event)) {
    event.preventDefault();
    if (pressed && !event.repeat) isScreenshotKey(event) ? askScreenshot() : toggleFullscreen();
    return;
  }
  const usage = KEY_USAGES[event.code];
  if (usage === undefined) return;
  // The reader's keys must not scroll the page or move the focus; the
  // browser's own shortcuts (with Ctrl, Alt or Meta) stay the browser's, but
  // Ctrl+Break is the reader's.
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

function pointerButtons(event) {
  // A touch or a pen counts as the left button.
  const buttons = event.pointerType === 'mouse' ? event.buttons & 7 : (event.buttons !== 0 ? 1 : 0);
  push(EventKind.Buttons, buttons);
}

export function listenForInput() {
  window.addEventListener('keydown', (event) => keyEvent(event, true));
  window.addEventListener('keyup', (event) => keyEvent(event, false));
  window.addEventListener('blur', () => push(EventKind.Blur));
  screenCanvas.addEventListener('pointermove', pointerMoved);
  screenCanvas.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    screenCanvas.setPointerCapture(event.pointerId);
    view.focus({ preventScroll: true });
    pointerMoved(event);
    pointerButtons(event);
  });
  screenCanvas.addEventListener('pointerup', pointerButtons);
  screenCanvas.addEventListener('pointercancel', () => push(EventKind.Buttons, 0));
  screenCanvas.addEventListener('contextmenu', (event) => event.preventDefault());
  $('screenshot').addEventListener('click', askScreenshot);
}
