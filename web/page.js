// The page around the reader: it shows the display the host draws, queues the
// person's keys, pointer and taps for the host to take at its idles, loads the
// issue into the in-memory file system and offers the printouts, screenshots
// and, with ?record in the address, the record of each reading as downloads.
// Each job has its module; this one puts them together. Tests read
// window.quintaro.
import { listenForLayout, view } from './display.js';
import { listenForInput } from './input.js';
import { listenForFiles, readSiteIssue } from './issue_files.js';
import { loadProgram, readAgain } from './program.js';
import { $, state } from './state.js';

// Installed, the page opens without a network (service-worker.js). The worker
// fetches the whole site when it starts, so it is started once the reader
// first waits for input, never during the title's fade.
let workerStarted = false;
function startWorker() {
  if (workerStarted || !('serviceWorker' in navigator)) return;
  workerStarted = true;
  navigator.serviceWorker.register('service-worker.js').catch(() => {});
}

window.quintaro = { state };
listenForLayout();
listenForInput();
listenForFiles();
$('again').addEventListener('click', readAgain);
// After a button, the keys go to the reader again.
for (const button of document.querySelectorAll('header button')) {
  button.addEventListener('click', () => view.focus({ preventScroll: true }));
}
loadProgram({ ready: readSiteIssue, settled: startWorker });
