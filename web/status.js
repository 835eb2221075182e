// The status line under the picture, in a reader's words, and a notice about the files the person
// gave, kept until the next pick.
import { $, state } from './state.js';

// A message (a printout is ready, the reader has ended) stays until its
// screen changes, or this long, before the scene's heading takes the line again.
const MESSAGE_MILLIS = 8000;
// The message on show: the heading of the screen it was given on, when it
// goes, whether it belongs to the run (and goes when the next one starts) or
// is about the next one (the files it reads: it stays over its first screen).
let message = null;
let scene = '';

function show(text, isError) {
  state.status = text;
  $('status').textContent = text;
  $('status').classList.toggle('error', isError);
}

// `ofRun`: said by or about the run in progress; `nextRun`: about the run
// about to start. A message given just before a run is asked for (in the same
// task) is taken to be about that run too. `wholeRun`: about how the run goes
// (it replays a record), not about one screen: it stays its time whatever
// the screen does, as a message about the run to start does.
export function setStatus(text, isError = false, { ofRun = false, nextRun = false, wholeRun = false } = {}) {
  show(text, isError);
  const given = { heading: scene, until: performance.now() + MESSAGE_MILLIS, ofRun, nextRun, wholeRun,
    fresh: true };
  message = given;
  queueMicrotask(() => { given.fresh = false; });
}

// What the reader shows now ("Reading THE EDITO"; empty on the text screen),
// unless a message about this screen is fresh.
export function setSceneStatus(text) {
  scene = text;
  if (message !== null && (message.wholeRun || message.heading === text) && performance.now() < message.until) {
    return;
  }
  message = null;
  if (text !== state.status || $('status').classList.contains('error')) show(text, false);
}

// A run is asked for.
export function runRequested() {
  if (message !== null && message.fresh) message.nextRun = true;
}

// A new run starts: every message of before goes, errors and all, but one
// about this run, which stays over its first screen.
export function forgetRunStatus() {
  scene = '';
  if (message !== null && message.nextRun && !message.ofRun) {
    message.nextRun = false;
    message.wholeRun = true;
    return;
  }
  message = null;
  show('', false);
}

export function setNotice(text) {
  $('notice').textContent = text;
  $('notice').hidden = text === '';
}

// What a developer may want and a reader need not read (frame hashes, how to
// replay a record): the browser's console, and a "Details" disclosure.
export function addDetail(text) {
  console.info(text);
  const item = document.createElement('li');
  item.textContent = text;
  $('details-list').append(item);
  $('details').hidden = false;
}
