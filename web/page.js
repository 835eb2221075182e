// The page around the reader: it shows the display the host draws, queues the
// person's keys, pointer and taps for the host to take at its idles, loads the
// issue into the in-memory file system and offers the printouts, screenshots
// and, with ?record in the address, the record of each reading as downloads.
// The host reaches it as Module.page (src/host/web/page_bridge.cpp); tests read
// window.quintaro.
'use strict';

const ISSUE_NAMES = ['ART.ZIP', 'GFX.DAT', 'GFX.FAT', 'NFO.COM'];
// MEMFS keeps each file whole in the page's memory.
const MAX_FILE_BYTES = 64 * 1024 * 1024;
const GRID_WIDTH = 320;   // the pointer's pixels, in every video mode
const GRID_HEIGHT = 200;
const LIGHTS_WIDTH = 56;

const $ = (id) => document.getElementById(id);
const screenCanvas = $('screen');
const view = $('view');
const source = document.createElement('canvas');
const sourceContext = source.getContext('2d');

// What tests and the benchmark read.
const MAX_HASHES = 20000;
const state = {
  frameHash: '', hashes: [], graphics: false, quietPolls: 0, eventsTaken: 0, eventsQueued: 0,
  fades: [], printouts: [], screenshots: [], records: [], lights: 0, lightChanges: 0, runs: 0,
  ended: null, status: '',
};
const recording = new URLSearchParams(location.search).has('record');

let queue = [];
let waker = null;
let wakerWantsEvents = true;
let wakeTimer = 0;
let startFolder = null;
let restartWanted = false;
let running = false;
let currentFolder = null;
let folderCount = 0;

// A problem with the files the person gave, kept until the next pick.
function setNotice(text) {
  $('notice').textContent = text;
  $('notice').hidden = text === '';
}

function setStatus(text, isError = false) {
  state.status = text;
  $('status').textContent = text;
  $('status').classList.toggle('error', isError);
}

// --- the host's sleeps --------------------------------------------------------
function wake() {
  if (!waker) return;
  const wakeUp = waker;
  waker = null;
  clearTimeout(wakeTimer);
  wakeUp();
}

// What ends a sleep early: while the program runs, a request for another run,
// or an event if the host wants to take it now; between runs, an issue to read.
function awaited() {
  return running ? (wakerWantsEvents && queue.length > 0) || restartWanted : startFolder !== null;
}

function wakeIfAwaited() {
  if (awaited()) wake();
}

function sleep(millis, wakeUp, wakeForEvents) {
  waker = wakeUp;
  wakerWantsEvents = wakeForEvents;
  if (awaited()) {
    queueMicrotask(wake);
  } else {
    wakeTimer = setTimeout(wake, Math.min(millis, 2 ** 31 - 1));
  }
}

// Between runs nobody reads the events: they are dropped.
function push(event) {
  if (!running) return;
  queue.push(event);
  state.eventsQueued += 1;
  queueMicrotask(wakeIfAwaited);
}

// --- the picture --------------------------------------------------------------
function layOut() {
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
let presentPending = false;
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

function draw(rgba, width, height, graphics, hash) {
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

function showLights(lights) {
  state.lights = lights;
  state.lightChanges += 1;
  for (const light of document.querySelectorAll('.light')) {
    light.classList.toggle('on', (lights & Number(light.dataset.bit)) !== 0);
  }
}

// --- input ----------------------------------------------------------------------
const isFullscreenKey = (event) =>
  event.code === 'F11' || (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter'));
const isScreenshotKey = (event) => event.ctrlKey && event.code === 'F5';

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
  push([1, usage, pressed ? 1 : 0, event.ctrlKey ? 1 : 0]);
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
  push([2, x, y, inside ? 1 : 0]);
}

function pointerButtons(event) {
  // A touch or a pen counts as the left button.
  const buttons = event.pointerType === 'mouse' ? event.buttons & 7 : (event.buttons !== 0 ? 1 : 0);
  push([3, buttons, 0, 0]);
}

window.addEventListener('keydown', (event) => keyEvent(event, true));
window.addEventListener('keyup', (event) => keyEvent(event, false));
window.addEventListener('blur', () => push([4, 0, 0, 0]));
screenCanvas.addEventListener('pointermove', pointerMoved);
screenCanvas.addEventListener('pointerdown', (event) => {
  event.preventDefault();
  screenCanvas.setPointerCapture(event.pointerId);
  view.focus({ preventScroll: true });
  pointerMoved(event);
  pointerButtons(event);
});
screenCanvas.addEventListener('pointerup', pointerButtons);
screenCanvas.addEventListener('pointercancel', () => push([3, 0, 0, 0]));
screenCanvas.addEventListener('contextmenu', (event) => event.preventDefault());

function askScreenshot() {
  push([5, 0, 0, 0]);
}
$('screenshot').addEventListener('click', askScreenshot);

function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (view.requestFullscreen) {
    view.requestFullscreen().catch(() => setStatus('The browser refused fullscreen here.'));
  }
}
$('fullscreen').addEventListener('click', toggleFullscreen);
document.addEventListener('fullscreenchange', layOut);
window.addEventListener('resize', layOut);

// --- the issue ---------------------------------------------------------------
function newFolder(files) {
  const folder = '/issue-' + (++folderCount);
  Module.FS.mkdir(folder);
  for (const [name, bytes] of files) Module.FS.writeFile(folder + '/' + name, bytes);
  return folder;
}

// The last run's folder, once the program has left it.
function dropFolder(folder) {
  if (!folder) return;
  Module.FS.chdir('/');
  for (const name of Module.FS.readdir(folder)) {
    if (name !== '.' && name !== '..') Module.FS.unlink(folder + '/' + name);
  }
  Module.FS.rmdir(folder);
}

function start(folder) {
  startFolder = folder;
  $('again').hidden = true;
  if (running) restartWanted = true;
  queueMicrotask(wake);
}

function formatSize(bytes) {
  return bytes >= 1024 ** 3 ? (bytes / 1024 ** 3).toFixed(1) + ' GB'
    : bytes >= 1024 ** 2 ? (bytes / 1024 ** 2).toFixed(1) + ' MB' : Math.ceil(bytes / 1024) + ' KB';
}

// The person's files: every one small enough is put in the issue's folder
// under its own name; the reader finds its files whatever their case. A
// record (NAME.record) among them is played back, on these files or, alone,
// on the issue read last.
let replayText = null;
async function readOwnIssue(fileList) {
  const files = [];
  const refused = [];
  let record = null;
  // The list is the input's, which is emptied for the next pick.
  for (const file of Array.from(fileList)) {
    const name = file.name.replace(/[\\/]/g, '_');
    if (file.size > MAX_FILE_BYTES) {
      refused.push(`${name} (${formatSize(file.size)})`);
      continue;
    }
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (/\.record$/i.test(name)) {
        record = new TextDecoder().decode(bytes);
      } else {
        files.push([name, bytes]);
      }
    } catch (error) {
      refused.push(`${name} (unreadable)`);
    }
  }
  setNotice(refused.length === 0 ? ''
    : `Not read, too large for the page's memory (at most ${formatSize(MAX_FILE_BYTES)} a file): ${refused.join(', ')}.`);
  replayText = record;
  if (record !== null && files.length === 0 && currentFolder !== null) {
    start(currentFolder);
    return;
  }
  setStatus(`Reading your issue: ${files.map(([name]) => name).join(', ') || 'no files'}.`);
  startWith(files);
}

// The page never ends on an error the person cannot see.
function startWith(files) {
  try {
    start(newFolder(files));
  } catch (error) {
    setStatus(`The issue could not be put in the page's memory: ${error.message || error}.`, true);
  }
}

// ?issue=PATH/ names another issue folder of this site, relative to the page.
function siteIssuePath() {
  const asked = new URLSearchParams(location.search).get('issue');
  if (asked === null || asked === '') return 'issue/';
  const path = asked.endsWith('/') ? asked : asked + '/';
  const parts = path.slice(0, -1).split('/');
  const safe = /^[A-Za-z0-9._~-]+$/;
  if (parts.some((part) => !safe.test(part) || part === '.' || part === '..')) return null;
  return path;
}

async function readSiteIssue() {
  const path = siteIssuePath();
  if (path === null) {
    setStatus('The issue= parameter must be a folder of this site, such as issue/.', true);
    return;
  }
  const files = [];
  const missing = [];
  for (const name of ISSUE_NAMES) {
    try {
      const response = await fetch(path + name);
      if (!response.ok) throw new Error(String(response.status));
      files.push([name, new Uint8Array(await response.arrayBuffer())]);
    } catch (error) {
      if (name !== 'NFO.COM') missing.push(name);
    }
  }
  setStatus(missing.length > 0 ? `The site's issue ${path} lacks ${missing.join(', ')}.` : '');
  startWith(files);
}

// After a button, the keys go to the reader again.
for (const button of document.querySelectorAll('header button')) {
  button.addEventListener('click', () => view.focus({ preventScroll: true }));
}
$('own').addEventListener('click', () => $('files').click());
$('files').addEventListener('change', () => {
  if ($('files').files.length > 0) readOwnIssue($('files').files);
  $('files').value = '';
});
$('again').addEventListener('click', () => start(currentFolder));
document.addEventListener('dragover', (event) => {
  event.preventDefault();
  document.body.classList.add('dragging');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dragging');
  if (event.dataTransfer && event.dataTransfer.files.length > 0) readOwnIssue(event.dataTransfer.files);
});

// --- downloads: printouts, screenshots, records ----------------------------------
function stamp(date) {
  const two = (n) => String(n).padStart(2, '0');
  return `${date.getFullYear()}${two(date.getMonth() + 1)}${two(date.getDate())}-` +
    `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}`;
}

// One item of the list `listId`, a link to each file: [file name, blob].
function offer(listId, files) {
  const item = document.createElement('li');
  for (const [name, blob] of files) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.textContent = name;
    item.append(link);
  }
  const list = $(listId);
  list.append(item);
  list.closest('section').hidden = false;
}

function printout(bytes, text) {
  const name = 'quintaro-' + stamp(new Date()) + '-' + (state.printouts.length + 1);
  state.printouts.push({ name, bytes, text });
  offer('printout-list', [[`${name}.prn`, new Blob([bytes], { type: 'application/octet-stream' })],
    [`${name}.txt`, new Blob([text], { type: 'text/plain;charset=utf-8' })]]);
  setStatus(`Printout ready: ${name}.txt, below the picture.`);
}

// The host names a screenshot as the run's record does (screenshot-N).
function screenshot(rgba, width, height, name, hash) {
  state.screenshots.push({ name, hash });
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
  const file = `quintaro-${stamp(new Date())}-${name}.png`;
  canvas.toBlob((blob) => {
    if (blob) offer('screenshot-list', [[file, blob]]);
  }, 'image/png');
  setStatus(`Screenshot ${file} (frame ${hash}), below the picture.`);
}

// The host hands a run's record just before the run ends.
let recordFile = null;
function record(text) {
  state.records.push(text);
  recordFile = `quintaro-${stamp(new Date())}.record`;
  offer('record-list', [[recordFile, new Blob([text], { type: 'text/plain;charset=utf-8' })]]);
}

// --- the host's side ------------------------------------------------------------
function takeStart() {
  if (startFolder === null || running) return null;
  const folder = startFolder;
  startFolder = null;
  if (currentFolder !== folder) dropFolder(currentFolder);
  currentFolder = folder;
  running = true;
  queue = [];
  state.eventsQueued = 0;
  state.hashes = [];
  state.ended = null;
  state.runs += 1;
  return folder;
}

function ended(exitCode, restarted, screenText) {
  running = false;
  restartWanted = false;
  if (restarted) {
    recordFile = null;
    return;
  }
  state.ended = { exitCode, screenText };
  screenCanvas.setAttribute('aria-label', screenText);
  const how = exitCode === 0 ? 'The reader has ended.'
    : exitCode === 255 ? 'The reader was ended with Ctrl+Break.'
      : `The reader ended with error ${exitCode}.`;
  setStatus(recordFile === null ? how : `${how} Its record: ${recordFile}, below the picture.`);
  recordFile = null;
  $('again').hidden = false;
}

var Module = {
  page: {
    sleep, draw, showLights, takeStart, ended, printout, screenshot, record,
    recordWanted: () => recording,
    replay: () => replayText,
    takeReplay() {
      const text = replayText;
      replayText = null;
      return text;
    },
    takeEvent: () => queue.shift() || null,
    restartRequested: () => restartWanted,
    reportInput(quietPolls, eventsTaken) {
      state.quietPolls = quietPolls;
      state.eventsTaken = eventsTaken;
      if (quietPolls >= 3) startWorker();
    },
    reportFade(first, last, retraces) { state.fades.push({ first, last, retraces }); },
    status: (text) => setStatus(text),
  },
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  onRuntimeInitialized() {
    setStatus('');
    readSiteIssue();
  },
  onAbort(what) { setStatus(`The reader stopped: ${what}`, true); },
};

window.quintaro = { state };
layOut();

// Installed, the page opens without a network (service-worker.js). The worker
// fetches the whole site when it starts, so it is started once the reader
// first waits for input, never during the title's fade.
let workerStarted = false;
function startWorker() {
  if (workerStarted || !('serviceWorker' in navigator)) return;
  workerStarted = true;
  navigator.serviceWorker.register('service-worker.js').catch(() => {});
}
