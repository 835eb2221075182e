// The screen's lines as a screen reader speaks them (web/spoken.js): rules and
// box drawing are left out, a word spaced out for show is read as the word,
// and what carries words keeps them. Run by node:
//   node spoken_test.mjs PATH/TO/spoken.js
import { pathToFileURL } from 'node:url';

const { spokenLine, spokenLines } = await import(pathToFileURL(process.argv[2]).href);

let failures = 0;
function check(condition, what) {
  if (!condition) {
    failures += 1;
    console.error('FAIL: ' + what);
  }
}

const cases = [
  // [what, the line on the screen, as it is spoken]
  ['a rule of asterisks and equals signs', '*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*', ''],
  ['a rule of dashes', '----------------------------------------', ''],
  ['a rule of box drawing', '╔══════════════════════════════╗', ''],
  ['shaded blocks and squares', '░░▒▒▓▓██ ■ ■ ■', ''],
  ['a heading inside a rule', ' -=[ BOARDS ]=-------------------------', 'BOARDS'],
  ['a line framed in box drawing', '║ THE BYTE BARN has two lines ║', 'THE BYTE BARN has two lines'],
  ['a word spaced out for show', '   C R E D I T S', 'CREDITS'],
  ['spaced words with wider gaps between them', 'C R E D I T S   B Y   U S', 'CREDITS BY US'],
  ['letters two blanks apart', '      C  R  E  D  I  T  S', 'CREDITS'],
  ['two spaced words', 'U N O F F I C I A L   B B S   L I S T', 'UNOFFICIAL BBS LIST'],
  ['an ellipsis is punctuation', 'Just a moment ...', 'Just a moment ...'],
  ['ordinary words and sums', 'x = y - z, and 3 + 4 is 7!', 'x = y - z, and 3 + 4 is 7!'],
  ['a lone pair of letters in a sentence', 'I am a b-boy', 'I am a b-boy'],
  ['accented letters', '  É T É  ', 'ÉTÉ'],
  ['the reader\'s position', 'Lines 1 to 12 of 50.', 'Lines 1 to 12 of 50.'],
];
for (const [what, line, spoken] of cases) {
  const got = spokenLine(line);
  check(got === spoken, `${what}: ${JSON.stringify(line)} is spoken ${JSON.stringify(got)}, not ${JSON.stringify(spoken)}`);
}

// Lines that are only decoration are left out; the order of the rest stays.
const screen = ['*=*=*=*=*=*=*=*=*=*=*=*=*', '  C R E D I T S', '*=*=*=*=*=*=*=*=*=*=*=*=*', '',
  'Code: Old Hayseed', '═══════════════'];
check(JSON.stringify(spokenLines(screen)) === JSON.stringify(['CREDITS', 'Code: Old Hayseed']),
  `a decorated screen is spoken as ${JSON.stringify(spokenLines(screen))}`);

if (failures > 0) process.exit(1);
console.log(`${cases.length + 1} cases passed`);
