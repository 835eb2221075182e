// The page around the reader: it shows the display the host draws, queues the
// person's keys, pointer and taps for the host to take at its idles, loads the
// issue into the in-memory file system and offers the printouts, screenshots
// and, with ?record in the address, the record of each reading as downloads.
// Each job has its module; this one puts them together. Tests read
// window.quintaro.
import { listenForLayout, screenCanvas } from './display.js';
import { listenForInput } from './input.js';
import { fetchSiteIssue, listenForFiles } from './issue_files.js';
import { Progress } from './loading.js';
import { loadProgram, readAgain, startWith } from './program.js';
import { $, state } from './state.js';

// Installed, the page opens without a network (service-worker.js). The worker
// fetches the whole site when it starts, so it is started once the reader
// first waits for input, never during the title's fade.
let workerStarted = false;
function startWorker() {
  // In another page's box the reader keeps to what it was asked for: the
  // worker would fetch the whole site.
  if (workerStarted || embedded || !('serviceWorker' in navigator)) return;
  workerStarted = true;
  navigator.serviceWorker.register('service-worker.js').catch(() => {});
}

window.quintaro = { state };
// ?embed: the reader in a box of another page (embed.html, docs/embed.md).
const embedded = new URLSearchParams(location.search).has('embed');
document.body.classList.toggle('embed', embedded);
// The page is shown once laid out; the reader's keys work from then on, and
// Tab or F6 leaves the picture.
listenForLayout();
screenCanvas.focus({ preventScroll: true });
listenForInput();
listenForFiles();
$('again').addEventListener('click', readAgain);
// After a button clicked with the mouse or a finger, the keys go to the
// reader again; one pressed from the keyboard keeps the focus where it is, but
// "Read the issue again" hides itself.
for (const button of document.querySelectorAll('header button')) {
  button.addEventListener('click', (event) => {
    if (event.detail > 0 || button.id === 'again') screenCanvas.focus({ preventScroll: true });
  });
}
// The program and the issue come at once; the reader starts when the program
// and the first of the issue's files are in. The rest is asked for once the
// reader first waits for input: arriving during the title's fades, its
// unpacking on the page's thread cost them retraces.
const progress = new Progress('the reader and its issue');
let firstWait;
const issue = fetchSiteIssue(progress, new Promise((resolve) => { firstWait = resolve; }));
loadProgram({
  progress,
  async ready() {
    if (issue === null) {
      progress.finish();
      return;
    }
    const first = await issue.first;
    // An archive that could not be fetched or read leaves nothing to run;
    // the status line says why.
    if (first.length === 0 && issue.archive) {
      progress.finish();
      return;
    }
    startWith(first, null, issue.rest);
  },
  firstFrame: () => progress.finish(),
  settled() {
    firstWait();
    startWorker();
  },
});
