// The screen offered as text to screen readers, from the PC's own state (the
// host's words, not the pixels): the scene's heading goes to the status line,
// which stands before the lines, and the lines, as they are spoken
// (spoken.js), to a polite live region beside the picture. Each line is one
// paragraph there, and stays the same node while it stays on the screen, so
// that a change announces only what it brought in (a new page of titles, the
// lines a scroll showed) and the tree holds every line once.
//
// On a phone held upright the text screen's 80 columns are too small to read
// in the picture: its characters are shown as text under it as well.
import { spokenLines } from './spoken.js';
import { $, state } from './state.js';
import { setSceneStatus } from './status.js';

// A new screen with more to say than this goes out in parts, a paragraph or
// so each, one after another: a listener can follow them, and stop.
const PART_CHARACTERS = 320;
const PART_MILLIS = 250;

let shown = { heading: '', lines: [] };
let partsTimer = 0;
// The title of the article read last (its heading is "Reading TITLE").
const READING = 'Reading ';
let article = '';

export const lastArticle = () => article;

function paragraph(line) {
  const element = document.createElement('p');
  element.textContent = line;
  return element;
}

// The lines in parts: blocks the screen's blank lines separate, joined while
// they stay short, a long one cut at PART_CHARACTERS.
function partsOf(rawLines) {
  const parts = [];
  let part = [];
  let size = 0;
  const close = () => {
    if (part.length > 0) parts.push(part);
    part = [];
    size = 0;
  };
  for (const raw of rawLines) {
    const [line] = spokenLines([raw]);
    if (line === undefined) {
      if (raw.trim() === '' && size > PART_CHARACTERS / 2) close();
      continue;
    }
    if (size + line.length > PART_CHARACTERS) close();
    part.push(line);
    size += line.length;
  }
  close();
  return parts;
}

// A new screen: its lines, in parts when there are many.
function replaceLines(region, rawLines) {
  const [first = [], ...rest] = partsOf(rawLines);
  region.replaceChildren(...first.map(paragraph));
  const next = () => {
    const part = rest.shift();
    if (part === undefined) return;
    region.append(...part.map(paragraph));
    partsTimer = setTimeout(next, PART_MILLIS);
  };
  partsTimer = setTimeout(next, PART_MILLIS);
}

// The same screen changed (a scroll): the lines still on it keep their
// paragraphs, the new ones are added where they stand.
function updateLines(region, lines) {
  const old = Array.from(region.children);
  let at = 0;
  const kept = lines.map((line) => {
    const found = old.findIndex((element, index) => index >= at && element.textContent === line);
    if (found < 0) return paragraph(line);
    at = found + 1;
    return old[found];
  });
  for (const element of old) if (!kept.includes(element)) element.remove();
  kept.forEach((element, index) => {
    if (region.children[index] !== element) region.insertBefore(element, region.children[index] || null);
  });
}

function showPlainText(text) {
  $('screen-plain').textContent = text;
}

// `heading` is empty on the text screen, whose lines say it all.
export function showScreenText(heading, body) {
  const raw = body.split('\n');
  if (raw.at(-1) === '') raw.pop();
  const lines = raw.map((line) => line.trimEnd()).filter((line) => line !== '');
  const sameScreen = heading === shown.heading && (heading !== '' || shown.lines.length > 0);
  shown = { heading, lines };
  state.screenText = { heading, lines };
  if (heading.startsWith(READING)) article = heading.slice(READING.length);
  clearTimeout(partsTimer);
  const region = $('screen-lines');
  if (sameScreen) updateLines(region, spokenLines(raw));
  else replaceLines(region, raw);
  setSceneStatus(heading);
  showPlainText(heading === '' ? raw.join('\n') : '');
}

// A new run: nothing of the last one's screen is left to read.
export function forgetScreenText() {
  clearTimeout(partsTimer);
  article = '';
  shown = { heading: '', lines: [] };
  state.screenText = { heading: '', lines: [] };
  $('screen-lines').replaceChildren();
  showPlainText('');
}
