// The picture and the lights: the display the host draws, scaled sharply to
// 4:3 as large as the page allows, with the lights and the reader's keys beside
// or under it, and the emulated keyboard lights, shown and in words.
import { $, MAX_HASHES, state } from './state.js';
import { setStatus } from './status.js';

// The lights and keys beside the picture, or under it where that leaves the
// picture larger (a phone held upright).
const SIDE_WIDTH = 120;
// Under the picture the keys are 46 px with 4 px between them.
const KEY_SIZE = 46;
const KEY_GAP = 4;
const KEYS = 7;
const LIGHTS_ROW = 32;
// A page at least this high keeps room under the picture for the status line;
// a shorter one (a phone on its side) gives the picture its whole height.
const ROOMY_HEIGHT = 600;
const ROOM_BELOW = 120;

export const screenCanvas = $('screen');
export const view = $('view');
const source = document.createElement('canvas');
const sourceContext = source.getContext('2d');
let presentPending = false;
let wasShort = null;

// The largest 4:3 box within `width` x `height`.
function fit(width, height) {
  const w = Math.max(0, Math.min(width, Math.floor(height * 4 / 3)));
  return [w, Math.round(w * 3 / 4)];
}

export function layOut() {
  const full = document.fullscreenElement === view;
  const pageWidth = document.documentElement.clientWidth;
  const short = !full && window.innerHeight < ROOMY_HEIGHT;
  const top = full || short ? 0 : view.getBoundingClientRect().top + window.scrollY;
  const room = full ? window.innerHeight : window.innerHeight - top - (short ? 8 : ROOM_BELOW);
  const width = full ? pageWidth : pageWidth - 16;
  const keysPerRow = Math.max(1, Math.floor((width + KEY_GAP) / (KEY_SIZE + KEY_GAP)));
  const under = LIGHTS_ROW + 8 + Math.ceil(KEYS / keysPerRow) * (KEY_SIZE + KEY_GAP) + 16;
  const beside = fit(width - SIDE_WIDTH, room);
  const below = fit(width, room - under);
  // Under the picture only when that makes it larger; never narrower than the
  // page's smallest width allows.
  const portrait = below[0] > beside[0];
  let [w, h] = portrait ? below : beside;
  if (w < 160) [w, h] = fit(portrait ? width : width - SIDE_WIDTH, 10000);
  document.body.classList.toggle('portrait', portrait);
  document.body.classList.add('laid-out');
  screenCanvas.style.width = w + 'px';
  screenCanvas.style.height = h + 'px';
  // Turned on its side, a phone shows the picture from its top.
  if (short && wasShort !== true) view.scrollIntoView({ block: 'start' });
  wasShort = short;
  present();
}

// Sharp scaling: nearest neighbour up to the next whole multiple of the
// display's size, then the browser's smooth scaling down to the 4:3 box. Done
// once a display frame of the browser, so a fade never waits for it.
function present() {
  if (presentPending) return;
  presentPending = true;
  requestAnimationFrame(presentNow);
}

function presentNow() {
  presentPending = false;
  if (source.width === 0) return;
  const ratio = window.devicePixelRatio || 1;
  const box = screenCanvas.getBoundingClientRect();
  const across = Math.max(1, Math.ceil(box.width * ratio / source.width));
  const down = Math.max(1, Math.ceil(box.height * ratio / source.height));
  if (screenCanvas.width !== source.width * across || screenCanvas.height !== source.height * down) {
    screenCanvas.width = source.width * across;
    screenCanvas.height = source.height * down;
  }
  const context = screenCanvas.getContext('2d');
  context.imageSmoothingEnabled = false;
  context.drawImage(source, 0, 0, screenCanvas.width, screenCanvas.height);
}

// A frame of the program's is shown at once: it comes as a message from its
// worker, often after the browser's animation frame has run, and waiting for
// the next one cost the answer to a key a display frame. More frames in the
// same display frame (a fade's 70 a second) wait for the next one.
let shownThisFrame = false;
function presentFrame() {
  if (shownThisFrame) {
    present();
    return;
  }
  presentNow();
  shownThisFrame = true;
  requestAnimationFrame(() => { shownThisFrame = false; });
}

export function draw(rgba, width, height, graphics, hash) {
  if (source.width !== width || source.height !== height) {
    source.width = width;
    source.height = height;
  }
  sourceContext.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.byteLength),
    width, height), 0, 0);
  state.frameHash = hash;
  if (state.hashes.length < MAX_HASHES) state.hashes.push(hash);
  state.graphics = graphics;
  screenCanvas.classList.toggle('graphics', graphics);
  presentFrame();
}

export function showLights(lights) {
  state.lights = lights;
  state.lightChanges += 1;
  for (const light of document.querySelectorAll('.light')) {
    const on = (lights & Number(light.dataset.bit)) !== 0;
    light.classList.toggle('on', on);
    light.querySelector('.words').textContent = on ? ' Lock on' : ' Lock off';
  }
}

export function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (view.requestFullscreen) {
    view.requestFullscreen().catch(() => setStatus('The browser refused fullscreen here.'));
  }
}

export function listenForLayout() {
  $('fullscreen').addEventListener('click', toggleFullscreen);
  // In or out of fullscreen, the keys go to the picture again.
  document.addEventListener('fullscreenchange', () => {
    layOut();
    screenCanvas.focus({ preventScroll: true });
  });
  // Turning a phone may report the new size a frame after its resize event.
  window.addEventListener('resize', () => {
    layOut();
    requestAnimationFrame(layOut);
  });
  // A phone may settle its viewport only once the page has loaded.
  window.addEventListener('load', layOut);
  layOut();
}
