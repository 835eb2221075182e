// The bridge to the program (quintaro.js and its WebAssembly): the object the
// host reaches as Module.page (src/host/web/page_bridge.cpp), the host's
// sleeps and what wakes them, the events queued for it, and the start and end
// of each run in the in-memory file system. Nothing of the program runs inside
// a call from the page: the page only queues, and the host takes at its idles.
//
// The program comes in two builds, alike but for records: quintaro.js reads,
// quintaro-record.js also records and plays records back. The page loads the
// second only when its address has ?record or a record is given to it; from
// then on that one takes every run.
import { draw, showLights } from './display.js';
import { printout, record, screenshot } from './downloads.js';
import { EventKind } from './event_kinds.js';
import { Progress, instantiateWasm } from './loading.js';
import { $, recording, state } from './state.js';
import { forgetScreenText, lastArticle, showScreenText } from './screen_text.js';
import { forgetRunStatus, runRequested, setStatus } from './status.js';

const { run } = state;
const READER = 'quintaro';
const RECORDER = 'quintaro-record';

// The program that takes the runs: its name, its Module and its host's sleep.
// Another one loaded sleeps until it takes over, one replaced sleeps for good.
let program = null;
// While the record program loads for a record given to the reader: the
// folder (in the reader's file system) to read once it is in.
let moving = null;
// Runs each time the program has settled into waiting for input.
let whenSettled = () => {};
// Runs once, at the program's first frame.
let whenFirstFrame = null;
// Runs once the run in progress has ended (noRun).
let runEnded = null;

function wake() {
  const sleeping = program.sleeping;
  if (!sleeping.waker) return;
  const wakeUp = sleeping.waker;
  sleeping.waker = null;
  clearTimeout(sleeping.timer);
  wakeUp();
}

// While the issue's last files are on their way the person's input waits, and
// so does a run that plays a record back: the reader reads them only for what
// it is asked to do (an article, the end), never while it starts.
const inputHeld = () => run.arriving !== null && run.arriving === run.currentFolder;
const startHeld = () => run.arriving !== null && run.arriving === run.startFolder && run.replayText !== null;

// What ends a sleep early: while the program runs, a request for another run,
// or an event if the host wants to take it now; between runs, an issue to read.
function awaited() {
  return run.running
    ? (program.sleeping.wantsEvents && run.queue.length > 0 && !inputHeld()) || run.restartWanted
    : run.startFolder !== null && !startHeld();
}

function wakeIfAwaited() {
  if (awaited()) wake();
}

function sleep(loaded, millis, wakeUp, wakeForEvents) {
  const sleeping = loaded.sleeping;
  sleeping.waker = wakeUp;
  sleeping.wantsEvents = wakeForEvents;
  if (loaded !== program) return;
  if (awaited()) {
    queueMicrotask(wake);
  } else {
    sleeping.timer = setTimeout(wake, Math.min(millis, 2 ** 31 - 1));
  }
}

// Queues [kind, a, b, c] (event_kinds.js) for the host and wakes it. Between
// runs nobody reads the events: they are dropped. The program looks where the
// pointer is, not where it went: a move the host has not taken yet gives way
// to a newer one, so a moving pointer never builds up a backlog.
export function push(kind, a = 0, b = 0, c = 0) {
  if (!run.running) return;
  const last = run.queue.length - 1;
  if (kind === EventKind.Pointer && last >= 0 && run.queue[last][0] === EventKind.Pointer) {
    run.queue[last] = [kind, a, b, c];
  } else {
    run.queue.push([kind, a, b, c]);
    state.eventsQueued += 1;
  }
  queueMicrotask(wakeIfAwaited);
}

function newFolder(files) {
  const folder = '/issue-' + (++run.folderCount);
  program.module.FS.mkdir(folder);
  for (const [name, bytes] of files) program.module.FS.writeFile(folder + '/' + name, bytes);
  return folder;
}

// The last run's folder, once the program has left it.
function dropFolder(folder) {
  if (!folder) return;
  const { FS } = program.module;
  FS.chdir('/');
  for (const name of FS.readdir(folder)) {
    if (name !== '.' && name !== '..') FS.unlink(folder + '/' + name);
  }
  FS.rmdir(folder);
  run.problems.delete(folder);
}

function start(folder) {
  runRequested();
  if (moving !== null || (run.replayText !== null && program.name !== RECORDER)) {
    moveToRecorder(folder);
    return;
  }
  run.startFolder = folder;
  $('again').hidden = true;
  if (run.running) run.restartWanted = true;
  queueMicrotask(wake);
}

// The issue read last, from the start.
export function readAgain() {
  start(run.currentFolder);
}

export const haveIssue = () => run.currentFolder !== null;

// A record to play back in the next run (null: none).
export function replayNext(text) {
  run.replayText = text;
}

// The files `later` brings, added to `folder` when they come, unless the
// folder has been left for another by then.
function addLater(folder, later) {
  run.arriving = folder;
  run.arrivingFiles = later;
  later.then((files) => {
    if (run.arriving !== folder) return;
    run.arriving = null;
    run.arrivingFiles = null;
    try {
      for (const [name, bytes] of files) program.module.FS.writeFile(folder + '/' + name, bytes);
    } catch (error) {
      setStatus(`The issue could not be put in the page's memory: ${error.message || error}.`, true);
    }
    wakeIfAwaited();
  });
}

// Runs the program on `files` ([name, bytes]); the page never ends on an error
// the person cannot see. `problem`: what is wrong with the files, in a
// reader's words, said again if the program stops on it. `later`: a promise of
// the issue's other files, which the reader starts without.
export function startWith(files, problem = null, later = null) {
  try {
    const folder = newFolder(files);
    if (problem !== null) run.problems.set(folder, problem);
    run.arriving = null;
    run.arrivingFiles = null;
    if (later !== null) addLater(folder, later);
    start(folder);
  } catch (error) {
    setStatus(`The issue could not be put in the page's memory: ${error.message || error}.`, true);
  }
}

function takeStart() {
  if (run.startFolder === null || run.running || startHeld()) return null;
  const folder = run.startFolder;
  run.startFolder = null;
  if (run.currentFolder !== folder) dropFolder(run.currentFolder);
  run.currentFolder = folder;
  run.running = true;
  run.queue = [];
  state.eventsQueued = 0;
  state.hashes = [];
  state.ended = null;
  state.runs += 1;
  forgetScreenText();
  forgetRunStatus();
  showTextWaits(false);
  return folder;
}

// A text screen that waits for a key (NFO.COM's page) or was left at the end
// is shown as text too where the picture is too narrow for its 80 columns.
function showTextWaits(waits) {
  state.textWaits = waits;
  document.body.classList.toggle('text-waits', waits);
}

// `stopWords`: the file the program stopped on, in plain words, or empty.
function ended(exitCode, restarted, screenText, stopWords) {
  run.running = false;
  run.restartWanted = false;
  if (runEnded !== null) queueMicrotask(runEnded);
  runEnded = null;
  if (restarted) {
    run.recordFile = null;
    return;
  }
  state.ended = { exitCode, screenText, stopWords };
  showTextWaits(true);
  const problem = run.problems.get(run.currentFolder);
  const how = exitCode === 255 ? 'The reader was ended with Ctrl+Break.'
    : stopWords !== '' ? (problem ? `${problem} ${stopWords}` : stopWords)
      : exitCode === 0 ? 'The reader has ended.'
        : problem ? `${problem} The reader stopped with error ${exitCode}.`
          : `The reader stopped with error ${exitCode}: the screen says why.`;
  setStatus(run.recordFile === null ? how : `${how} The record of your reading is ready below the picture.`,
    exitCode !== 255 && (exitCode !== 0 || stopWords !== ''), { ofRun: true });
  run.recordFile = null;
  $('again').hidden = false;
  $('again').focus();
}

// The page's object for one loaded program (Module.page): only the program
// that takes the runs is woken and given an issue; another one sleeps.
function pageFor(loaded) {
  return {
    sleep: (millis, wakeUp, wakeForEvents) => sleep(loaded, millis, wakeUp, wakeForEvents),
    takeStart: () => (loaded === program ? takeStart() : null),
    draw(...frame) {
      draw(...frame);
      if (whenFirstFrame !== null) {
        whenFirstFrame();
        whenFirstFrame = null;
      }
    },
    showLights, ended, screenshot, showScreenText,
    printout: (bytes, text) => printout(bytes, text, lastArticle()),
    record(text) {
      run.recordFile = record(text);
    },
    recordWanted: () => recording,
    replay: () => run.replayText,
    takeReplay() {
      const text = run.replayText;
      run.replayText = null;
      return text;
    },
    takeEvent: () => (inputHeld() ? null : run.queue.shift() || null),
    restartRequested: () => run.restartWanted,
    reportInput(isSettled, eventsTaken) {
      state.settled = isSettled;
      showTextWaits(isSettled && !state.graphics);
      state.eventsTaken = eventsTaken;
      if (isSettled) whenSettled();
    },
    reportFade(first, last, retraces) { state.fades.push({ first, last, retraces }); },
    status: (text) => setStatus(text, false, { ofRun: true, wholeRun: true }),
  };
}

// Loads NAME.js (built as a factory, createQuintaro) and its WebAssembly,
// counted into `progress`; resolves once it can take an issue.
function load(name, progress) {
  return new Promise((resolve, reject) => {
    const loaded = { name, module: null, sleeping: { waker: null, wantsEvents: true, timer: 0 } };
    loaded.module = {
      instantiateWasm: instantiateWasm(`${name}.wasm`, progress, reject),
      page: pageFor(loaded),
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onRuntimeInitialized: () => resolve(loaded),
      onAbort(what) { setStatus(`The reader stopped: ${what}`, true); },
    };
    const script = document.createElement('script');
    script.src = `${name}.js`;
    script.async = true;
    script.onload = () => window.createQuintaro(loaded.module).catch(reject);
    script.onerror = () => reject(new Error(`${name}.js could not be fetched`));
    document.body.append(script);
  });
}

// Resolves once no run is in progress, asking the one in progress to end.
function noRun() {
  if (!run.running) return Promise.resolve();
  run.restartWanted = true;
  queueMicrotask(wake);
  return new Promise((resolve) => { runEnded = resolve; });
}

function filesOf(loaded, folder) {
  const { FS } = loaded.module;
  return FS.readdir(folder).filter((name) => name !== '.' && name !== '..')
    .map((name) => [name, FS.readFile(`${folder}/${name}`)]);
}

// A record was given to the reader: the record program is loaded, the run in
// progress ended, and `folder` read there. The reader, asleep between runs,
// is let go with its file system. Should the record program not load, the
// reader reads the folder without the record.
async function moveToRecorder(folder) {
  $('again').hidden = true;
  if (moving !== null) {
    moving.folder = folder;
    return;
  }
  moving = { folder };
  const reader = program;
  const ending = noRun();
  const progress = new Progress('the record player');
  let recorder = null;
  try {
    recorder = await load(RECORDER, progress);
  } catch (error) {
    run.replayText = null;
    setStatus(`The record cannot be replayed: the record player did not load (${error.message || error}).`, true,
      { nextRun: true });
  }
  progress.finish();
  await ending;
  const wanted = moving.folder;
  moving = null;
  if (recorder === null) {
    start(wanted);
    return;
  }
  const problem = run.problems.get(wanted) ?? null;
  const files = filesOf(reader, wanted);
  // The issue's last files, should they still be on their way, go to the
  // record program's folder instead.
  const later = run.arriving === wanted ? run.arrivingFiles : null;
  program = recorder;
  clearTimeout(reader.sleeping.timer);
  reader.sleeping.waker = null;
  run.currentFolder = null;
  run.problems.clear();
  startWith(files, problem, later);
}

// Loads the program the address asks for, its WebAssembly counted into
// `progress`. `ready` runs once the program can take an issue; `settled` each
// time it has settled into waiting for input; `firstFrame` once, when the
// program first shows something.
export function loadProgram({ progress, ready, settled, firstFrame }) {
  whenSettled = settled;
  whenFirstFrame = firstFrame;
  load(recording ? RECORDER : READER, progress).then((loaded) => {
    program = loaded;
    ready();
  }, (error) => setStatus(`The reader stopped: ${error.message || error}`, true));
}
