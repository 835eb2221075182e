// The screen's lines as a screen reader should speak them. A disk magazine
// decorates: rules of "*=*=*=" or box drawing, titles spaced out for show
// ("C R E D I T S"). Read aloud, a rule is half a minute of "asterisk equals",
// and a spaced title is spelt letter by letter. Here a rule is left out, and a
// spaced word is read as the word. Nothing of the page; the tests use it too.

// Box drawing, blocks and shades, and the small square the PC shows for 0xFE:
// decoration wherever they stand.
const BOX = /[\u2500-\u259f\u25a0-\u25ff]/gu;
// A run of three or more marks that are no letter, digit or blank is a rule or
// an ornament ("-=[", "]=-----", "***"), but an ellipsis is punctuation.
const ORNAMENT = /[^\p{L}\p{N}\s]{3,}/gu;
const ELLIPSIS = /^(\.{3}|…+)$/u;
// Single letters an even gap apart are a word spaced out for show ("C R E D
// I T S", "C  R  E  D  I  T  S"): three or more, or two between gaps wider
// than theirs ("L I S T   B Y   U S"). A wider gap parts two such words.
const LETTER = /^\p{L}$/u;

function joinSpaced(line) {
  // Words and the gaps between them: parts[0] word, parts[1] gap, ...
  const parts = line.trim().split(/( +)/u);
  const out = [];
  let i = 0;
  while (i < parts.length) {
    let end = i;
    if (LETTER.test(parts[i])) {
      const gap = parts[i + 1];
      while (end + 2 < parts.length && parts[end + 1] === gap && LETTER.test(parts[end + 2])) end += 2;
    }
    const letters = (end - i) / 2 + 1;
    const wider = (at) => at < 0 || at >= parts.length || parts[at].length > parts[i + 1].length;
    if (letters >= 3 || (letters === 2 && wider(i - 1) && wider(end + 1))) {
      out.push(parts.slice(i, end + 1).filter((_, k) => k % 2 === 0).join(''));
    } else {
      out.push(...parts.slice(i, end + 1).filter((_, k) => k % 2 === 0));
    }
    i = end + 2;
  }
  return out.join(' ');
}

// One line as it should be spoken; empty when it is only decoration.
export function spokenLine(line) {
  return joinSpaced(line.replace(BOX, ' ')
    .replace(ORNAMENT, (run) => (ELLIPSIS.test(run) ? run : ' '))
    .replace(/\s/gu, ' '));
}

// The lines to speak, in order, decoration left out.
export function spokenLines(lines) {
  return lines.map(spokenLine).filter((line) => /[\p{L}\p{N}]/u.test(line));
}
