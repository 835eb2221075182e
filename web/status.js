// The status line under the picture, in a reader's words, and a notice about the files the person
// gave, kept until the next pick.
import { $, state } from './state.js';

// A message (a printout is ready, the reader has ended) stays this long before
// the scene's heading may take the line again.
const MESSAGE_MILLIS = 8000;
let messageUntil = 0;

function show(text, isError) {
  state.status = text;
  $('status').textContent = text;
  $('status').classList.toggle('error', isError);
}

export function setStatus(text, isError = false) {
  show(text, isError);
  messageUntil = performance.now() + MESSAGE_MILLIS;
}

// What the reader shows now ("Reading THE EDITO"), unless a message is fresh.
export function setSceneStatus(text) {
  if (performance.now() >= messageUntil && text !== state.status) show(text, false);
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
