// The messages between the page (program.js) and the worker that runs the
// program off the page's thread (pc_worker.js); both sides import this one
// table. A message is an object { kind, ...fields }: the fields of each kind
// are written beside it.

// From the page to the worker.
export const ToWorker = Object.freeze({
  // script: the program's JavaScript (a Blob of NAME.js), wasm: its compiled
  // WebAssembly.Module, record: whether every run is recorded.
  Load: 'load',
  // folder, files: [name, Uint8Array] (their buffers transferred); later: the
  // issue's other files are on their way, and the person's input and a record
  // to replay wait for them; add: those files, added to a folder made before.
  Files: 'files',
  // folder, replay: a record to play back or null. The folder is read next;
  // a run in progress ends first.
  Start: 'start',
  // The run in progress ends (another program takes over).
  End: 'end',
  // run: the run the page meant it for (Started's), event: [kind, a, b, c]
  // (event_kinds.js).
  Event: 'event',
  // port: a MessagePort to the worker that draws the picture and the lights,
  // where the page has one (picture_worker.js); the frames (their buffers
  // transferred) and the lights go there as ToPicture's Frame and Lights.
  Picture: 'picture',
  // folder: its files are sent back (Collected) once no run is in progress.
  Collect: 'collect',
});

// From the worker to the page.
export const ToPage = Object.freeze({
  Ready: 'ready',            // the program can take an issue
  Started: 'started',        // folder, run: a number of the worker's own
  // rgba: an ArrayBuffer (transferred), or null where the frame went to the
  // picture's worker; width, height, graphics, hash.
  Draw: 'draw',
  Lights: 'lights',          // lights: the BIOS lock bits
  // settled, eventsTaken: sent when either changes.
  Input: 'input',
  Fade: 'fade',              // first, last (the worker's clock, ms), retraces
  Printout: 'printout',      // bytes (transferred), text
  Screenshot: 'screenshot',  // rgba (transferred), width, height, name, hash
  Record: 'record',          // text
  Status: 'status',          // text: about how the run goes
  ScreenText: 'screen-text', // heading, body
  Ended: 'ended',            // exitCode, restarted, screenText, stopWords
  Collected: 'collected',    // folder, files: [name, Uint8Array] (transferred)
  Problem: 'problem',        // text: what went wrong, in a reader's words
  Aborted: 'aborted',        // what: the program stopped for good
  Log: 'log',                // text, warning: the program's stdout or stderr
  // From the picture's worker: hash, of the frame its last drawing shows.
  Shown: 'shown',
});

// To the worker that draws the picture and the lights (picture_worker.js).
export const ToPicture = Object.freeze({
  // From the page. canvas: the picture's OffscreenCanvas, lamps: [{ canvas,
  // label, bit }] (lamps.js), every canvas transferred.
  Canvas: 'canvas',
  // box: the picture's [width, height] and lamp: each lamp's, in device
  // pixels; ratio: device pixels to a CSS pixel.
  Box: 'box',
  Program: 'program',  // port: that of the program loaded last
  // From the program's worker, on that port.
  Frame: 'frame',      // rgba (its buffer transferred), width, height, hash
  Lights: 'lights',    // lights: the BIOS lock bits
});
