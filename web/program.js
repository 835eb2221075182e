// The bridge to the program, which runs in a dedicated worker (pc_worker.js)
// so that its slices never hold the page's thread: the program's messages
// (messages.js) turned into the picture, the words, the downloads and the
// state tests read, and the page's issues, runs and events sent to it. The
// worker keeps the in-memory file system and the events until the host takes
// them at its idles.
//
// The program comes in two builds, alike but for records: quintaro.js reads,
// quintaro-record.js also records and plays records back. The page loads the
// second only when its address has ?record or a record is given to it; from
// then on that one takes every run, and the first one's worker is ended.
import { draw, picturePort, showLights } from './display.js';
import { printout, record, screenshot } from './downloads.js';
import { Progress, compileWasm, fetchBlob } from './loading.js';
import { ToPage, ToWorker } from './messages.js';
import { $, recording, state } from './state.js';
import { forgetScreenText, lastArticle, showScreenText } from './screen_text.js';
import { forgetRunStatus, runRequested, setStatus } from './status.js';

const { run } = state;
const READER = 'quintaro';
const RECORDER = 'quintaro-record';

// The program that takes the runs: its name and its worker.
let program = null;
// While the record program loads for a record given to the reader: the
// folder to read once it is in.
let moving = null;
// Runs each time the program has settled into waiting for input.
let whenSettled = () => {};
// Runs once, at the program's first frame.
let whenFirstFrame = null;

function send(message, transfer = []) {
  program.worker.postMessage(message, transfer);
}

// Sends [kind, a, b, c] (event_kinds.js) for the run in progress; between
// runs nobody reads the events: they are dropped.
export function push(kind, a = 0, b = 0, c = 0) {
  if (!run.running) return;
  send({ kind: ToWorker.Event, run: run.number, event: [kind, a, b, c] });
  state.eventsQueued += 1;
}

// The files' buffers go to the worker, not copies of them; two files may
// share one (an archive's stored members).
const buffersOf = (files) => [...new Set(files.map(([, bytes]) => bytes.buffer))];

function putFiles(folder, files, fields) {
  send({ kind: ToWorker.Files, folder, files, ...fields }, buffersOf(files));
}

function start(folder) {
  runRequested();
  if (moving !== null || (run.replayText !== null && program.name !== RECORDER)) {
    moveToRecorder(folder);
    return;
  }
  $('again').hidden = true;
  send({ kind: ToWorker.Start, folder, replay: run.replayText });
  run.replayText = null;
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
    putFiles(folder, files, { add: true });
  });
}

// Runs the program on `files` ([name, bytes], whose buffers it takes); the
// page never ends on an error the person cannot see. `problem`: what is wrong
// with the files, in a reader's words, said again if the program stops on it.
// `later`: a promise of the issue's other files, which the reader starts
// without.
export function startWith(files, problem = null, later = null) {
  const folder = '/issue-' + (++run.folderCount);
  try {
    putFiles(folder, files, { later: later !== null });
  } catch (error) {
    setStatus(`The issue could not be put in the page's memory: ${error.message || error}.`, true);
    return;
  }
  if (problem !== null) run.problems.set(folder, problem);
  run.arriving = null;
  run.arrivingFiles = null;
  if (later !== null) addLater(folder, later);
  start(folder);
}

function started(folder, number) {
  if (run.currentFolder !== folder) run.problems.delete(run.currentFolder);
  run.currentFolder = folder;
  run.number = number;
  run.running = true;
  // Nothing of the new run has been sent or taken yet, and it has not settled.
  state.eventsQueued = 0;
  state.eventsTaken = 0;
  state.settled = false;
  state.hashes = [];
  state.ended = null;
  state.runs += 1;
  forgetScreenText();
  forgetRunStatus();
  showTextWaits(false);
}

// A text screen that waits for a key (NFO.COM's page) or was left at the end
// is shown as text too where the picture is too narrow for its 80 columns.
function showTextWaits(waits) {
  state.textWaits = waits;
  document.body.classList.toggle('text-waits', waits);
}

// `stopWords`: the file the program stopped on, in plain words, or empty.
function ended({ exitCode, restarted, screenText, stopWords }) {
  run.running = false;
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

// What the program that takes the runs says.
const receive = {
  [ToPage.Started]: ({ folder, run: number }) => started(folder, number),
  [ToPage.Draw]({ rgba, width, height, graphics, hash }) {
    draw(rgba === null ? null : new Uint8Array(rgba), width, height, graphics, hash);
    if (whenFirstFrame !== null) {
      whenFirstFrame();
      whenFirstFrame = null;
    }
  },
  [ToPage.Lights]: ({ lights }) => showLights(lights),
  [ToPage.Input]({ settled, eventsTaken }) {
    state.settled = settled;
    showTextWaits(settled && !state.graphics);
    state.eventsTaken = eventsTaken;
    if (settled) whenSettled();
  },
  [ToPage.Fade]: ({ first, last, retraces }) => state.fades.push({ first, last, retraces }),
  [ToPage.Printout]: ({ bytes, text }) => printout(bytes, text, lastArticle()),
  [ToPage.Screenshot]: ({ rgba, width, height, name, hash }) => screenshot(rgba, width, height, name, hash),
  [ToPage.Record]({ text }) {
    run.recordFile = record(text);
  },
  [ToPage.Status]: ({ text }) => setStatus(text, false, { ofRun: true, wholeRun: true }),
  [ToPage.ScreenText]: ({ heading, body }) => showScreenText(heading, body),
  [ToPage.Ended]: ended,
  [ToPage.Problem]: ({ text }) => setStatus(text, true),
};

// Loads NAME.js and its WebAssembly (compiled as it arrives, counted into
// `progress`) into a worker of its own; resolves once it can take an issue.
function load(name, progress) {
  return new Promise((resolve, reject) => {
    const worker = new Worker('pc_worker.js', { type: 'module' });
    const picture = picturePort();
    if (picture !== null) worker.postMessage({ kind: ToWorker.Picture, port: picture }, [picture]);
    const loaded = { name, worker, collected: null, ready: false };
    const fail = (what) => {
      if (!loaded.ready) reject(new Error(what));
      else setStatus(`The reader stopped: ${what}`, true);
    };
    worker.onmessage = ({ data }) => {
      if (data.kind === ToPage.Ready) {
        loaded.ready = true;
        resolve(loaded);
      } else if (data.kind === ToPage.Collected) {
        loaded.collected(data.files);
      } else if (data.kind === ToPage.Aborted) {
        fail(data.what);
      } else if (data.kind === ToPage.Log) {
        if (data.warning) console.warn(data.text);
        else console.log(data.text);
      } else if (loaded === program) {
        receive[data.kind]?.(data);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      fail(event.message || `${name} could not be started`);
    };
    const why = (file) => (error) => {
      throw new Error(`${file}: ${error.message || error}`);
    };
    Promise.all([fetchBlob(`${name}.js`).catch(why(`${name}.js`)),
      compileWasm(`${name}.wasm`, progress).catch(why(`${name}.wasm`))])
      .then(([script, wasm]) => worker.postMessage({ kind: ToWorker.Load, script, wasm, record: recording }))
      .catch((error) => {
        worker.terminate();
        reject(error);
      });
  });
}

// The files of `folder` in `loaded`'s worker, once no run is in progress
// there (the one in progress is asked to end).
function collect(loaded, folder) {
  return new Promise((resolve) => {
    loaded.collected = resolve;
    loaded.worker.postMessage({ kind: ToWorker.Collect, folder });
  });
}

// A record was given to the reader: the run in progress is ended, the record
// program loaded, and `folder` read there. The reader's worker, with its file
// system, is then let go. Should the record program not load, the reader
// reads the folder without the record.
async function moveToRecorder(folder) {
  $('again').hidden = true;
  if (moving !== null) {
    moving.folder = folder;
    return;
  }
  moving = { folder };
  const reader = program;
  send({ kind: ToWorker.End });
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
  if (recorder === null) {
    const wanted = moving.folder;
    moving = null;
    start(wanted);
    return;
  }
  const wanted = moving.folder;
  const files = await collect(reader, wanted);
  moving = null;
  const problem = run.problems.get(wanted) ?? null;
  // The issue's last files, should they still be on their way, go to the
  // record program's folder instead.
  const later = run.arriving === wanted ? run.arrivingFiles : null;
  program = recorder;
  reader.worker.terminate();
  run.running = false;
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
