// The dedicated worker that runs the program (quintaro.js or
// quintaro-record.js, sent by the page with its compiled WebAssembly), so
// that the program's slices never hold the page's thread. It only relays: the
// host's calls (Module.page, src/host/web/page_bridge.cpp) go to the page as
// messages (messages.js), and what the page sends (issues, runs, events) is
// kept here for the host to take at its idles, waking its sleep. The host
// still sleeps through Asyncify: Atomics.wait would need the page to be
// cross-origin isolated, which a page embedded in another site cannot count on.
import { EventKind } from './event_kinds.js';
import { ToPage, ToPicture, ToWorker } from './messages.js';

const post = (kind, fields = {}, transfer = []) => postMessage({ kind, ...fields }, transfer);

// The frames and the lights go straight to the picture's worker where the
// page has one; the page is sent the frames' pixels only where it draws them.
let picture = null;

const pc = {
  module: null,
  record: false,       // every run is recorded
  run: 0,              // the run in progress, or the last one
  running: false,
  queue: [],           // the run's events, for the host to take
  superseded: 0,       // pointer moves of the run that gave way to newer ones
  startFolder: null,   // the folder to read next
  replay: null,        // a record to play back in that run
  restartWanted: false,
  currentFolder: null, // the folder of the run in progress or ended last
  arriving: null,      // a folder whose last files are on their way
  collect: null,       // a folder to send back once no run is in progress
  sleeping: { waker: null, wantsEvents: true, timer: 0 },
};

// While the last files are on their way the person's input waits, and
// so does a run that plays a record back: the reader reads them only for what
// it is asked to do (an article, the end), never while it starts.
const inputHeld = () => pc.arriving !== null && pc.arriving === pc.currentFolder;
const startHeld = () => pc.arriving !== null && pc.arriving === pc.startFolder && pc.replay !== null;

// What ends a sleep early: while the program runs, a request to end the run,
// or an event if the host wants to take it now; between runs, an issue to read.
function awaited() {
  return pc.running
    ? (pc.sleeping.wantsEvents && pc.queue.length > 0 && !inputHeld()) || pc.restartWanted
    : pc.startFolder !== null && !startHeld();
}

// The program runs from here until its next sleep.
function wake() {
  const { sleeping } = pc;
  if (!sleeping.waker) return;
  const wakeUp = sleeping.waker;
  sleeping.waker = null;
  clearTimeout(sleeping.timer);
  wakeUp();
}

function wakeIfAwaited() {
  if (awaited()) wake();
}

function dropFolder(folder) {
  const { FS } = pc.module;
  FS.chdir('/');
  for (const name of FS.readdir(folder)) {
    if (name !== '.' && name !== '..') FS.unlink(`${folder}/${name}`);
  }
  FS.rmdir(folder);
}

function filesOf(folder) {
  const { FS } = pc.module;
  return FS.readdir(folder).filter((name) => name !== '.' && name !== '..')
    .map((name) => [name, FS.readFile(`${folder}/${name}`).slice()]);
}

function sendCollected() {
  const folder = pc.collect;
  pc.collect = null;
  const files = exists(folder) ? filesOf(folder) : [];
  post(ToPage.Collected, { folder, files }, files.map(([, bytes]) => bytes.buffer));
}

const exists = (folder) => pc.module.FS.analyzePath(folder).exists;

function takeStart() {
  if (pc.startFolder === null || pc.running || startHeld()) return null;
  const folder = pc.startFolder;
  pc.startFolder = null;
  // A folder the page could not fill is not read.
  if (!exists(folder)) return null;
  if (pc.currentFolder !== null && pc.currentFolder !== folder && exists(pc.currentFolder)) {
    dropFolder(pc.currentFolder);
  }
  pc.currentFolder = folder;
  pc.running = true;
  pc.queue = [];
  pc.superseded = 0;
  pc.run += 1;
  post(ToPage.Started, { folder, run: pc.run });
  return folder;
}

function ended(exitCode, restarted, screenText, stopWords) {
  pc.running = false;
  pc.restartWanted = false;
  post(ToPage.Ended, { exitCode, restarted, screenText, stopWords });
  if (pc.collect !== null) sendCollected();
}

// The host's calls, reached as Module.page. Pixels and bytes come as copies
// out of the program's memory, so their buffers are the page's to keep.
const page = {
  sleep(millis, wakeUp, wakeForEvents) {
    const { sleeping } = pc;
    sleeping.waker = wakeUp;
    sleeping.wantsEvents = wakeForEvents;
    if (awaited()) {
      queueMicrotask(wake);
    } else {
      sleeping.timer = setTimeout(wake, Math.min(millis, 2 ** 31 - 1));
    }
  },
  takeStart,
  takeEvent: () => (inputHeld() ? null : pc.queue.shift() || null),
  restartRequested: () => pc.restartWanted,
  recordWanted: () => pc.record,
  replay: () => pc.replay,
  takeReplay() {
    const text = pc.replay;
    pc.replay = null;
    return text;
  },
  draw(rgba, width, height, graphics, hash) {
    if (picture === null) {
      post(ToPage.Draw, { rgba: rgba.buffer, width, height, graphics, hash }, [rgba.buffer]);
    } else {
      post(ToPage.Draw, { rgba: null, width, height, graphics, hash });
      picture.postMessage({ kind: ToPicture.Frame, rgba, width, height, hash }, [rgba.buffer]);
    }
  },
  showLights(lights) {
    post(ToPage.Lights, { lights });
    picture?.postMessage({ kind: ToPicture.Lights, lights });
  },
  // A pointer move that gave way to a newer one counts as taken: the page
  // counts every event it sends.
  reportInput: (settled, eventsTaken) =>
    post(ToPage.Input, { settled, eventsTaken: eventsTaken + pc.superseded }),
  reportFade: (first, last, retraces) => post(ToPage.Fade, { first, last, retraces }),
  printout: (bytes, text) => post(ToPage.Printout, { bytes, text }, [bytes.buffer]),
  screenshot: (rgba, width, height, name, hash) =>
    post(ToPage.Screenshot, { rgba, width, height, name, hash }, [rgba.buffer]),
  record: (text) => post(ToPage.Record, { text }),
  status: (text) => post(ToPage.Status, { text }),
  showScreenText: (heading, body) => post(ToPage.ScreenText, { heading, body }),
  ended,
};

// The program looks where the pointer is, not where it went: a move the host
// has not taken yet gives way to a newer one, so a moving pointer never builds
// up a backlog.
function queueEvent(event) {
  const last = pc.queue.length - 1;
  if (event[0] === EventKind.Pointer && last >= 0 && pc.queue[last][0] === EventKind.Pointer) {
    pc.queue[last] = event;
    pc.superseded += 1;
  } else {
    pc.queue.push(event);
  }
}

function putFiles({ folder, files, later, add }) {
  const { FS } = pc.module;
  if (add) {
    // The folder was left for another before they came.
    if (pc.arriving !== folder) return;
    pc.arriving = null;
  } else {
    pc.arriving = later ? folder : null;
  }
  try {
    if (!add) FS.mkdir(folder);
    for (const [name, bytes] of files) FS.writeFile(`${folder}/${name}`, bytes);
  } catch (error) {
    if (!add && exists(folder)) dropFolder(folder);
    post(ToPage.Problem, { text: `The issue could not be put in the page's memory: ${error.message || error}.` });
  }
}

async function load({ script, wasm, record }) {
  pc.record = record;
  const url = URL.createObjectURL(script);
  let createQuintaro;
  try {
    ({ default: createQuintaro } = await import(url));
  } finally {
    URL.revokeObjectURL(url);
  }
  pc.module = {
    page,
    // The program asks where its .wasm is; it is never fetched from there.
    locateFile: (file) => file,
    instantiateWasm(imports, success) {
      WebAssembly.instantiate(wasm, imports).then((instance) => success(instance, wasm),
        (error) => post(ToPage.Aborted, { what: String(error.message || error) }));
      return {};
    },
    print: (text) => post(ToPage.Log, { text, warning: false }),
    printErr: (text) => post(ToPage.Log, { text, warning: true }),
    onRuntimeInitialized: () => post(ToPage.Ready),
    onAbort: (what) => post(ToPage.Aborted, { what: String(what) }),
  };
  await createQuintaro(pc.module);
}

self.onmessage = ({ data }) => {
  switch (data.kind) {
    case ToWorker.Load:
      load(data).catch((error) => post(ToPage.Aborted, { what: `it could not start (${error.message || error})` }));
      return;
    case ToWorker.Files:
      putFiles(data);
      break;
    case ToWorker.Start:
      pc.startFolder = data.folder;
      pc.replay = data.replay;
      if (pc.running) pc.restartWanted = true;
      break;
    case ToWorker.End:
      if (pc.running) pc.restartWanted = true;
      break;
    case ToWorker.Event:
      if (pc.running && data.run === pc.run) queueEvent(data.event);
      break;
    case ToWorker.Picture:
      picture = data.port;
      return;
    case ToWorker.Collect:
      pc.collect = data.folder;
      if (pc.running) pc.restartWanted = true;
      else sendCollected();
      break;
    default:
      return;
  }
  wakeIfAwaited();
};
