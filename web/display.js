// The picture and the lights: the display the host draws, scaled sharply to
// 4:3 as large as the page allows, and the emulated keyboard lights.
import { $, MAX_HASHES, state } from './state.js';
import { setStatus } from './status.js';

const LIGHTS_WIDTH = 56;

export const screenCanvas = $('screen');
export const view = $('view');
const source = document.createElement('canvas');
const sourceContext = source.getContext('2d');
let presentPending = false;

export function layOut() {
  const full = document.fullscreenElement === view;
  const availableWidth = (full ? window.innerWidth : view.parentElement.clientWidth) - LIGHTS_WIDTH;
  const availableHeight = full ? window.innerHeight
    : window.innerHeight - view.getBoundingClientRect().top - 120;
  let width = Math.max(160, availableWidth);
  let height = Math.round(width * 3 / 4);
  if (height > availableHeight && availableHeight >= 120) {
    height = availableHeight;
    width = Math.round(height * 4 / 3);
  }
  screenCanvas.style.width = width + 'px';
  screenCanvas.style.height = height + 'px';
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

export function draw(rgba, width, height, graphics, hash) {
  if (source.width !== width || source.height !== height) {
    source.width = width;
    source.height = height;
  }
  sourceContext.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
  state.frameHash = hash;
  if (state.hashes.length < MAX_HASHES) state.hashes.push(hash);
  state.graphics = graphics;
  screenCanvas.classList.toggle('graphics', graphics);
  present();
}

export function showLights(lights) {
  state.lights = lights;
  state.lightChanges += 1;
  for (const light of document.querySelectorAll('.light')) {
    light.classList.toggle('on', (lights & Number(light.dataset.bit)) !== 0);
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
  document.addEventListener('fullscreenchange', layOut);
  window.addEventListener('resize', layOut);
  layOut();
}
