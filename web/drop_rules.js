// What the page takes of the files a person drops or picks, decided from their
// names and sizes alone, before a byte is read: the page keeps every file whole
// in its memory, and a stranger's files may be anything.

// An issue of the magazine: NFO.COM may be missing, the others may not.
export const ISSUE_NAMES = ['ART.ZIP', 'GFX.DAT', 'GFX.FAT', 'NFO.COM'];
const NEEDED_NAMES = ISSUE_NAMES.slice(0, 3);
// A drop as a whole: an issue is four files of well under a megabyte each.
export const MAX_DROP_FILES = 32;
export const MAX_DROP_BYTES = 64 * 1024 * 1024;
// A record is kilobytes; the program refuses anything larger in the same words.
export const MAX_RECORD_BYTES = 4 * 1024 * 1024;

export const isRecordName = (name) => /\.record$/i.test(name);

// The name a file is kept under: its own, with no separator left in it; null
// for a name that is no file's (empty, "." or "..").
export function keptName(name) {
  const kept = String(name).replace(/[\\/]/g, '_');
  return kept === '' || kept === '.' || kept === '..' ? null : kept;
}

export function formatSize(bytes) {
  return bytes >= 1024 ** 3 ? (bytes / 1024 ** 3).toFixed(1) + ' GB'
    : bytes >= 1024 ** 2 ? (bytes / 1024 ** 2).toFixed(1) + ' MB' : Math.ceil(bytes / 1024) + ' KB';
}

// Sorts a drop of [{ name, size }]. Returns { refusal } when the drop is taken
// as a whole by nothing (too many files, too many bytes), else { take, record,
// skipped, missing, notAnIssue }: the indices of the issue's files with their
// kept names, the index of the record (or null), the files left out with why,
// the issue's files that none of the taken ones is (any case), and whether the
// drop holds none of them at all.
export function sortDrop(files) {
  if (files.length > MAX_DROP_FILES) {
    return { refusal: `Too many files at once (${files.length}, at most ${MAX_DROP_FILES}).` };
  }
  const total = files.reduce((sum, file) => sum + file.size, 0);
  if (total > MAX_DROP_BYTES) {
    return {
      refusal: `Too much to read at once (${formatSize(total)}, at most ${formatSize(MAX_DROP_BYTES)} together).`,
    };
  }
  const take = [];
  const skipped = [];
  let record = null;
  files.forEach((file, index) => {
    const name = keptName(file.name);
    if (name === null) {
      skipped.push(`"${file.name}" (not a file name)`);
    } else if (isRecordName(name) && file.size > MAX_RECORD_BYTES) {
      skipped.push(`${name}: record too large (${file.size} bytes, at most ${MAX_RECORD_BYTES})`);
    } else if (isRecordName(name)) {
      record = index;
    } else {
      take.push([index, name]);
    }
  });
  const upper = new Set(take.map(([, name]) => name.toUpperCase()));
  const missing = NEEDED_NAMES.filter((name) => !upper.has(name));
  const notAnIssue = take.length > 0 && !ISSUE_NAMES.some((name) => upper.has(name));
  return { take, record, skipped, missing, notAnIssue };
}
