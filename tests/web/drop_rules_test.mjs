// What the page takes of a drop (web/drop_rules.js), for drops a stranger may
// make: names that are no file's, too many files, too many bytes, a record too
// large, files that are no issue. Run by node:
//   node drop_rules_test.mjs PATH/TO/drop_rules.js
import { pathToFileURL } from 'node:url';

const rules = await import(pathToFileURL(process.argv[2]).href);
const { MAX_DROP_BYTES, MAX_DROP_FILES, MAX_RECORD_BYTES, sortDrop } = rules;

let failures = 0;
function check(condition, what) {
  if (!condition) {
    failures += 1;
    console.error('FAIL: ' + what);
  }
}

const file = (name, size = 1000) => ({ name, size });
const issue = [file('ART.ZIP'), file('gfx.dat'), file('GFX.FAT'), file('NFO.COM')];
const takenNames = (drop) => (drop.take || []).map(([, name]) => name);

const cases = [
  { what: 'a whole issue, any case', drop: issue,
    expect: (d) => takenNames(d).length === 4 && d.missing.length === 0 && !d.notAnIssue && d.record === null },
  { what: 'names that are no file\'s are skipped, the rest is read',
    drop: [...issue, file(''), file('.'), file('..')],
    expect: (d) => takenNames(d).length === 4 && d.skipped.length === 3 },
  { what: 'a separator in a name stays in no path', drop: [file('../GFX.DAT'), file('a\\b')],
    expect: (d) => JSON.stringify(takenNames(d)) === JSON.stringify(['.._GFX.DAT', 'a_b']) },
  { what: 'one file too many refuses the drop',
    drop: Array.from({ length: MAX_DROP_FILES + 1 }, (_, i) => file(`F${i}`)),
    expect: (d) => /Too many files/.test(d.refusal || '') },
  { what: 'as many files as allowed are read', drop: Array.from({ length: MAX_DROP_FILES }, (_, i) => file(`F${i}`)),
    expect: (d) => !d.refusal && takenNames(d).length === MAX_DROP_FILES },
  { what: 'one byte too many together refuses the drop',
    drop: [file('ART.ZIP', MAX_DROP_BYTES / 2), file('GFX.DAT', MAX_DROP_BYTES / 2 + 1)],
    expect: (d) => /Too much to read/.test(d.refusal || '') },
  { what: 'exactly the limit together is read',
    drop: [file('ART.ZIP', MAX_DROP_BYTES / 2), file('GFX.DAT', MAX_DROP_BYTES / 2)],
    expect: (d) => !d.refusal && takenNames(d).length === 2 },
  { what: 'a record too large is refused in the program\'s words, before it is read',
    drop: [file('big.record', MAX_RECORD_BYTES + 1)],
    expect: (d) => d.record === null &&
      d.skipped[0].includes(`record too large (${MAX_RECORD_BYTES + 1} bytes, at most ${MAX_RECORD_BYTES})`) },
  { what: 'a record at the limit is played', drop: [...issue, file('reading.RECORD', MAX_RECORD_BYTES)],
    expect: (d) => d.record === 4 && takenNames(d).length === 4 },
  { what: 'an issue without its pack says what it lacks', drop: [file('ART.ZIP')],
    expect: (d) => JSON.stringify(d.missing) === JSON.stringify(['GFX.DAT', 'GFX.FAT']) && !d.notAnIssue },
  { what: 'files of something else are no issue', drop: [file('holiday.jpg'), file('notes.txt')],
    expect: (d) => d.notAnIssue && d.missing.length === 3 },
];
for (const c of cases) {
  let drop;
  try {
    drop = sortDrop(c.drop);
  } catch (error) {
    check(false, `${c.what}: threw ${error}`);
    continue;
  }
  check(c.expect(drop), `${c.what}: ${JSON.stringify(drop)}`);
}

if (failures > 0) process.exit(1);
console.log(`drop rules: all ${cases.length} cases passed`);
