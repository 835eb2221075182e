// The screen offered as text to screen readers, from the PC's own state (the
// host's words, not the pixels): the scene's heading goes to the status line,
// the lines to a region beside the picture, and what a change brought in (a
// new menu page, the lines a scroll showed) to a polite live region.
import { $, state } from './state.js';
import { setSceneStatus } from './status.js';

let shown = { heading: '', lines: [] };

// The lines of `now` that `before` lacked, counting repeats.
function newLines(before, now) {
  const left = new Map();
  for (const line of before) left.set(line, (left.get(line) || 0) + 1);
  return now.filter((line) => {
    const count = left.get(line) || 0;
    left.set(line, count - 1);
    return count <= 0;
  });
}

// `heading` is empty on the text screen, whose lines say it all.
export function showScreenText(heading, body) {
  const lines = body.split('\n').map((line) => line.trimEnd()).filter((line) => line !== '');
  const news = heading === shown.heading ? newLines(shown.lines, lines) : lines;
  shown = { heading, lines };
  state.screenText = { heading, lines };
  const region = $('screen-lines');
  region.replaceChildren(...lines.map((line) => {
    const paragraph = document.createElement('p');
    paragraph.textContent = line;
    return paragraph;
  }));
  if (heading !== '') setSceneStatus(heading);
  if (news.length > 0) $('screen-news').textContent = news.join(' ');
}

// A new run: nothing of the last one's screen is left to read.
export function forgetScreenText() {
  shown = { heading: '', lines: [] };
  state.screenText = { heading: '', lines: [] };
  $('screen-lines').replaceChildren();
  $('screen-news').textContent = '';
}
