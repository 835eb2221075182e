// The issue's files: the site's issue fetched into the page, or the files the
// person picked or dropped on it; a record among them is played back.
import { fetchIssueFile } from './loading.js';
import { haveIssue, readAgain, replayNext, startWith } from './program.js';
import { $ } from './state.js';
import { setNotice, setStatus } from './status.js';

const ISSUE_NAMES = ['ART.ZIP', 'GFX.DAT', 'GFX.FAT', 'NFO.COM'];
// MEMFS keeps each file whole in the page's memory.
const MAX_FILE_BYTES = 64 * 1024 * 1024;

function formatSize(bytes) {
  return bytes >= 1024 ** 3 ? (bytes / 1024 ** 3).toFixed(1) + ' GB'
    : bytes >= 1024 ** 2 ? (bytes / 1024 ** 2).toFixed(1) + ' MB' : Math.ceil(bytes / 1024) + ' KB';
}

// The person's files: every one small enough is put in the issue's folder
// under its own name; the reader finds its files whatever their case. A
// record (NAME.record) among them is played back, on these files or, alone,
// on the issue read last.
async function readOwnIssue(fileList) {
  const files = [];
  const refused = [];
  let record = null;
  // The list is the input's, which is emptied for the next pick.
  for (const file of Array.from(fileList)) {
    const name = file.name.replace(/[\\/]/g, '_');
    if (file.size > MAX_FILE_BYTES) {
      refused.push(`${name} (${formatSize(file.size)})`);
      continue;
    }
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (/\.record$/i.test(name)) {
        record = new TextDecoder().decode(bytes);
      } else {
        files.push([name, bytes]);
      }
    } catch (error) {
      refused.push(`${name} (unreadable)`);
    }
  }
  setNotice(refused.length === 0 ? ''
    : `Not read, too large for the page's memory (at most ${formatSize(MAX_FILE_BYTES)} a file): ${refused.join(', ')}.`);
  replayNext(record);
  if (record !== null && files.length === 0 && haveIssue()) {
    readAgain();
    return;
  }
  setStatus(`Reading your issue: ${files.map(([name]) => name).join(', ') || 'no files'}.`);
  startWith(files);
}

// ?issue=PATH/ names another issue folder of this site, relative to the page.
function siteIssuePath() {
  const asked = new URLSearchParams(location.search).get('issue');
  if (asked === null || asked === '') return 'issue/';
  const path = asked.endsWith('/') ? asked : asked + '/';
  const parts = path.slice(0, -1).split('/');
  const safe = /^[A-Za-z0-9._~-]+$/;
  if (parts.some((part) => !safe.test(part) || part === '.' || part === '..')) return null;
  return path;
}

// The site's issue, fetched with `progress`; null when there is none to read.
export async function fetchSiteIssue(progress) {
  const path = siteIssuePath();
  if (path === null) {
    setStatus('The issue= parameter must be a folder of this site, such as issue/.', true);
    return null;
  }
  const files = [];
  const missing = [];
  await Promise.all(ISSUE_NAMES.map(async (name) => {
    try {
      const bytes = await fetchIssueFile(path + name, progress);
      if (bytes === null) throw new Error('missing');
      files.push([name, bytes]);
    } catch (error) {
      if (name !== 'NFO.COM') missing.push(name);
    }
  }));
  if (missing.length > 0) setStatus(`The issue at ${path} lacks ${missing.join(', ')}.`, true);
  return files;
}

export function listenForFiles() {
  $('own').addEventListener('click', () => $('files').click());
  $('files').addEventListener('change', () => {
    if ($('files').files.length > 0) readOwnIssue($('files').files);
    $('files').value = '';
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    if (event.dataTransfer && event.dataTransfer.files.length > 0) readOwnIssue(event.dataTransfer.files);
  });
}
