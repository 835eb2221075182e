// What the page offers below the picture as downloads: printouts (the bytes
// sent to the printer and their text), screenshots and records.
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

export function printout(bytes, text) {
  const name = 'quintaro-' + stamp(new Date()) + '-' + (state.printouts.length + 1);
  state.printouts.push({ name, bytes, text });
  offer('printout-list', [[`${name}.prn`, new Blob([bytes], { type: 'application/octet-stream' })],
    [`${name}.txt`, new Blob([text], { type: 'text/plain;charset=utf-8' })]]);
  setStatus(`Printout ${state.printouts.length} is ready below the picture: .txt to read, ` +
    '.prn as the printer received it.');
}

// The host names a screenshot as the run's record does (screenshot-N).
export function screenshot(rgba, width, height, name, hash) {
  state.screenshots.push({ name, hash });
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
  const file = `quintaro-${stamp(new Date())}-${name}.png`;
  canvas.toBlob((blob) => {
    if (blob) offer('screenshot-list', [[file, blob]]);
  }, 'image/png');
  setStatus(`Screenshot ${state.screenshots.length} is ready below the picture.`);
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
