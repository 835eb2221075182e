// The issue's files: the site's issue fetched into the page (a folder or its
// ZIP archive), or the files the person picked or dropped on it (the issue's
// files, or its archive alone); a record among them is played back.
import { isArchiveName } from './issue_archive.js';
import { Progress, fetchBytes, fetchIssueFile } from './loading.js';
import { haveIssue, readAgain, replayNext, startWith } from './program.js';
import { ISSUE_NAMES, keptName, sortDrop } from './drop_rules.js';
import { $ } from './state.js';
import { setNotice, setStatus } from './status.js';

// The person's files: every one the drop rules take is put in the issue's
// folder under its own name; the reader finds its files whatever their case. A
// record (NAME.record) among them is played back, on these files or, alone,
// on the issue read last. What is wrong with them is said in plain words; the
// program's own screen says the rest.
async function readOwnIssue(fileList) {
  const list = Array.from(fileList);
  const drop = sortDrop(list);
  if (drop.refusal) {
    setStatus(`${drop.refusal} Nothing was read.`, true);
    return;
  }
  if (list.length === 1 && isArchiveName(list[0].name)) {
    readOwnArchive(list[0]);
    return;
  }
  const files = [];
  const skipped = [...drop.skipped];
  let record = null;
  for (const [index, name] of drop.take) {
    try {
      files.push([name, new Uint8Array(await list[index].arrayBuffer())]);
    } catch (error) {
      skipped.push(`${name} (unreadable)`);
    }
  }
  if (drop.record !== null) {
    try {
      record = new TextDecoder().decode(await list[drop.record].arrayBuffer());
    } catch (error) {
      skipped.push(`${list[drop.record].name} (unreadable)`);
    }
  }
  setNotice(skipped.length === 0 ? '' : `Not read: ${skipped.join(', ')}.`);
  replayNext(record);
  if (files.length === 0) {
    if (record !== null && haveIssue()) readAgain();
    else setStatus('None of these files could be read as an issue.', true);
    return;
  }
  $('sample').hidden = false;
  const problem = drop.notAnIssue
    ? 'This does not look like an issue of the magazine: it needs ART.ZIP, GFX.DAT and GFX.FAT.'
    : drop.missing.length > 0 ? `Your issue lacks ${drop.missing.join(', ')}.` : null;
  if (problem !== null) setStatus(problem, true);
  else setStatus(`Reading your issue: ${files.map(([name]) => name).join(', ')}.`);
  startWith(files, problem);
}

// One archive, dropped or picked alone, is the issue: the program opens it,
// and says on the status line what is wrong with it.
async function readOwnArchive(file) {
  const shown = file.name.replace(/[\x00-\x1f\x7f]/g, '?');
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    setStatus(`${shown}: it cannot be read. Nothing was read.`, true);
    return;
  }
  $('sample').hidden = false;
  setNotice('');
  replayNext(null);
  setStatus(`Reading your issue from ${shown}.`);
  startWith([[keptName(file.name), bytes]]);
}

// ?issue= names another issue of this site: a folder (PATH/) or its archive
// (PATH.zip), relative to the page or as a link to this site. Null when it
// names anything else.
export function siteIssuePath(asked, here = location.href) {
  if (asked === null || asked === '') return 'issue/';
  let path = asked;
  let absolute = '';
  if (/^[a-z][a-z0-9+.-]*:/i.test(asked) || asked.startsWith('/')) {
    let url;
    try {
      url = new URL(asked, here);
    } catch (error) {
      return null;
    }
    if (url.origin !== new URL(here).origin || url.search !== '' || url.hash !== '') return null;
    path = url.pathname.slice(1);
    absolute = '/';
  }
  if (!/\.zip$/i.test(path) && !path.endsWith('/')) path += '/';
  const parts = path.replace(/\/$/, '').split('/');
  const safe = /^[A-Za-z0-9._~-]+$/;
  if (parts.some((part) => !safe.test(part) || part === '.' || part === '..')) return null;
  return absolute + path;
}

// The site's issue as its archive at `path`, which the program opens: the
// archive alone, or nothing with the reason on the status line.
async function fetchSiteArchive(path, progress) {
  let bytes;
  try {
    bytes = await fetchBytes(path, progress);
  } catch (error) {
    bytes = undefined;
  }
  if (!bytes) {
    setStatus(`The issue ${path} could not be fetched${bytes === null ? ': this site does not have it' : ''}.`, true);
    return [];
  }
  return [[path.slice(path.lastIndexOf('/') + 1), bytes]];
}

// What the reader reads before it first waits for input (its title picture,
// its sprites); the rest of an issue may arrive while it starts.
const FIRST_NAMES = ['GFX.FAT', 'GFX.DAT'];

// The site's issue, fetched with `progress`, in two parts that each resolve to
// [name, bytes] pairs: `first`, the files the reader starts with, and `rest`,
// asked for once those are in, so that they have the link to themselves, and
// `restAfter` has resolved; `archive` when the issue is an archive, which
// comes whole in `first`. Null when there is none to read.
export function fetchSiteIssue(progress, restAfter = Promise.resolve()) {
  const path = siteIssuePath(new URLSearchParams(location.search).get('issue'));
  if (path === null) {
    setStatus('The issue= parameter must be a folder or a ZIP archive of this site, such as issue/ or issue.zip.', true);
    return null;
  }
  if (/\.zip$/i.test(path)) {
    return { first: fetchSiteArchive(path, progress), rest: Promise.resolve([]), archive: true };
  }
  const missing = [];
  const fetchAll = (names) => Promise.all(names.map(async (name) => {
    try {
      const bytes = await fetchIssueFile(path + name, progress);
      if (bytes === null) throw new Error('missing');
      return [name, bytes];
    } catch (error) {
      if (name !== 'NFO.COM') missing.push(name);
      return null;
    }
  })).then((files) => {
    if (missing.length > 0) setStatus(`The issue at ${path} lacks ${missing.join(', ')}.`, true);
    return files.filter((file) => file !== null);
  });
  const first = fetchAll(FIRST_NAMES);
  const rest = Promise.all([first, restAfter])
    .then(() => fetchAll(ISSUE_NAMES.filter((name) => !FIRST_NAMES.includes(name))));
  return { first, rest };
}

// The site's issue again, after the person's own, without loading the page.
async function readSampleIssue() {
  const progress = new Progress('the issue');
  const issue = fetchSiteIssue(progress);
  if (issue === null) {
    progress.finish();
    return;
  }
  const files = [...await issue.first, ...await issue.rest];
  progress.finish();
  if (files.length === 0 && issue.archive) return;
  $('sample').hidden = true;
  replayNext(null);
  setNotice('');
  startWith(files);
}

export function listenForFiles() {
  $('own').addEventListener('click', () => $('files').click());
  $('sample').addEventListener('click', readSampleIssue);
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
