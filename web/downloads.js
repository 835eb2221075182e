// What the page offers below the picture as downloads: printouts (the bytes
// sent to the printer and their text), screenshots and records.
import { imageOf } from './picture.js';
import { $, state } from './state.js';
import { addDetail, setStatus } from './status.js';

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

// A word beside the picture for a moment, where the status line may be out of
// sight (a phone on its side); the status line says it to screen readers.
const TOAST_MILLIS = 4000;
let toastTimer = 0;
function toast(text) {
  $('toast').textContent = text;
  $('toast').hidden = false;
  clearTimeout(toastTimer);
  toastTimer = setTimeout(() => { $('toast').hidden = true; }, TOAST_MILLIS);
}

// A file name's part from the article's title: "THE EDITO" is "the-edito".
const nameOf = (title) => title.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '') || 'printout';

// `article`: the title of the article read last, where the printout came from.
export function printout(bytes, text, article = '') {
  const number = state.printouts.length + 1;
  const name = `quintaro-${nameOf(article)}-${number}`;
  state.printouts.push({ name, bytes, text });
  offer('printout-list', [[`${name}.txt`, new Blob([text], { type: 'text/plain;charset=utf-8' })],
    [`${name}.prn`, new Blob([bytes], { type: 'application/octet-stream' })]]);
  const what = article === '' ? `Printout ${number}` : `Printout ${number} (${article})`;
  setStatus(`${what} is ready below the picture: .txt to read, .prn as the printer received it.`,
    false, { ofRun: true });
  toast(`${what} is ready below.`);
}

// The host names a screenshot as the run's record does (screenshot-N).
export function screenshot(rgba, width, height, name, hash) {
  state.screenshots.push({ name, hash });
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.getContext('2d').putImageData(imageOf(rgba, width, height), 0, 0);
  const file = `quintaro-${stamp(new Date())}-${name}.png`;
  canvas.toBlob((blob) => {
    if (blob) offer('screenshot-list', [[file, blob]]);
  }, 'image/png');
  setStatus(`Screenshot ${state.screenshots.length} is ready below the picture.`, false, { ofRun: true });
  toast(`Screenshot ${state.screenshots.length} is ready below.`);
  addDetail(`${file}: frame ${hash}`);
}

// The host hands a run's record just before the run ends; the name it is
// offered under.
export function record(text) {
  state.records.push(text);
  const file = `quintaro-${stamp(new Date())}.record`;
  offer('record-list', [[file, new Blob([text], { type: 'text/plain;charset=utf-8' })]]);
  addDetail(`${file} replays exactly with: quintaro-headless --script ${file} ISSUE_FOLDER`);
  return file;
}
