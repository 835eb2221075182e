// The page's one state object. Its top level is what tests and the benchmark
// read (window.quintaro.state); `run` is the page's bookkeeping of the
// program's runs.
export const MAX_HASHES = 20000;

export const state = {
  frameHash: '', shownHash: '', hashes: [], graphics: false, settled: false, eventsTaken: 0, eventsQueued: 0,
  fades: [], printouts: [], screenshots: [], records: [], lights: 0, lightChanges: 0, runs: 0,
  ended: null, status: '', screenText: { heading: '', lines: [] }, textWaits: false,
  run: {
    running: false,
    number: 0,            // the worker's number of the run in progress
    currentFolder: null,  // the folder of the run in progress or ended last
    arriving: null,       // a folder whose last files are still on their way
    arrivingFiles: null,  // the promise of those files
    problems: new Map(),  // folder -> what the page saw wrong with its files
    folderCount: 0,
    replayText: null,     // a record to play back in the next run
    recordFile: null,     // the name the run's record is offered under
  },
};

export const recording = new URLSearchParams(location.search).has('record');
export const $ = (id) => document.getElementById(id);
