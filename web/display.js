// The picture and the lights: the picture's 4:3 box, as large as the page
// allows, with the lamps and the reader's keys beside or under it; who draws
// the picture and the lamps there (picture.js, lamps.js, in a worker where the
// browser allows); the lights' words; fullscreen.
import { Lamps } from './lamps.js';
import { ToPicture } from './messages.js';
import { Picture } from './picture.js';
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
  const ratio = window.devicePixelRatio || 1;
  const lamp = lampCanvases[0].getBoundingClientRect();
  painter.setBoxes([Math.round(w * ratio), Math.round(h * ratio)],
    [Math.round(lamp.width * ratio), Math.round(lamp.height * ratio)], ratio);
}

// The picture and the lamps are drawn by a worker of their own where the
// browser lets the page hand canvases over (picture.js, lamps.js); elsewhere
// here, from the frames' pixels and the lights the program sends the page.
function workersCanDraw() {
  try {
    return 'transferControlToOffscreen' in screenCanvas && new OffscreenCanvas(1, 1).getContext('2d') !== null;
  } catch {
    return false;
  }
}

const lampCanvases = Array.from(document.querySelectorAll('.light'));

function startPainter() {
  const shown = (hash) => { state.shownHash = hash; };
  const lamps = lampCanvases.map((canvas) => ({ canvas, label: canvas.dataset.name, bit: Number(canvas.dataset.bit) }));
  if (!workersCanDraw()) {
    const makeCanvas = (width, height) => {
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      return canvas;
    };
    const picture = new Picture(screenCanvas, shown, makeCanvas);
    const panel = new Lamps(lamps, makeCanvas);
    return {
      port: () => null,
      setBoxes(box, lamp, ratio) {
        picture.setBox(...box);
        panel.setSize(...lamp, ratio);
      },
      show: (rgba, width, height, hash) => picture.show(rgba, width, height, hash),
      showLights: (bits) => panel.show(bits),
    };
  }
  const worker = new Worker('picture_worker.js', { type: 'module' });
  const canvas = screenCanvas.transferControlToOffscreen();
  const handed = lamps.map((lamp) => ({ ...lamp, canvas: lamp.canvas.transferControlToOffscreen() }));
  worker.postMessage({ kind: ToPicture.Canvas, canvas, lamps: handed }, [canvas, ...handed.map((lamp) => lamp.canvas)]);
  worker.onmessage = ({ data }) => shown(data.hash);
  worker.onerror = (event) => {
    event.preventDefault();
    setStatus(`The picture cannot be drawn: ${event.message || 'its worker did not start'}.`, true);
  };
  return {
    // A program's worker sends its frames and lights there on a port of its own.
    port() {
      const channel = new MessageChannel();
      worker.postMessage({ kind: ToPicture.Program, port: channel.port2 }, [channel.port2]);
      return channel.port1;
    },
    setBoxes: (box, lamp, ratio) => worker.postMessage({ kind: ToPicture.Box, box, lamp, ratio }),
    show() {},
    showLights() {},
  };
}
const painter = startPainter();

// A port for a program's worker to send its frames and lights to the
// picture's worker, or null where the page draws them.
export const picturePort = () => painter.port();

// A frame of the program's: its hash, and its pixels where the page draws
// (`rgba` null where they went to the picture's worker).
export function draw(rgba, width, height, graphics, hash) {
  state.frameHash = hash;
  if (state.hashes.length < MAX_HASHES) state.hashes.push(hash);
  state.graphics = graphics;
  screenCanvas.classList.toggle('graphics', graphics);
  if (rgba !== null) painter.show(rgba, width, height, hash);
}

// The lights in words: only those that changed, and in an attribute no style
// depends on, so that the chaser's steps cost the page's thread no frame.
export function showLights(lights) {
  const changed = lights ^ state.lights;
  state.lights = lights;
  state.lightChanges += 1;
  for (const lamp of lampCanvases) {
    const bit = Number(lamp.dataset.bit);
    if ((changed & bit) !== 0) lamp.setAttribute('aria-label', `${lamp.dataset.name} Lock ${lights & bit ? 'on' : 'off'}`);
  }
  painter.showLights(lights);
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
