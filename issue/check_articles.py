#!/usr/bin/env python3
"""Check the sample issue's catalogue and text articles.

Every text article is laid out the way the reader lays it out (CR dropped,
lines ended by LF, tabs to multiples of 8, the text ending at the first "|",
lines cut at 40 columns, lines under 3 characters shown blank), and then
checked so that nothing is lost or garbled on the way to the screen:

  * the file exists under the catalogue's name, is smaller than 16000 bytes
    and lays out into fewer than 428 lines;
  * it holds exactly one "|", the end mark, with nothing but line ends or
    blanks after it, and does not start with it;
  * every byte is TAB, LF, CR or a character the small font draws (32-175);
    CR only appears right before LF, and one file uses one kind of line end;
  * no line is wider than 40 columns after tab expansion, and no line with
    text is so short (1 or 2 characters) that the reader would blank it.

The catalogue is checked too: 37 rows, titles of at most 18 characters the
large font draws (32-91), 8.3 file names of at most 12 characters, the kind
matching the name (a picture's name ends in "A"), no two names equal once
upper-cased.

Usage: check_articles.py [--list] [ISSUE_DIR]
ISSUE_DIR defaults to the folder this script is in. Exit code 0 when all is
well, 1 when anything was reported.
"""

import os
import re
import sys

WIDTH = 40
MAX_BYTES = 16000
MAX_LINES = 428
ROWS = 37
END_MARK = 0x7C
SMALL_FONT = range(32, 176)
LARGE_FONT = range(32, 92)
# Rows whose title and file name are fixed, and patterns for the rows that
# are only described (interviews and adverts).
FIXED = {
    1: ("text", "UNOFFICIAL BBS", "LISTE.BBS"),
    2: ("text", "CREDITS", "CREDITS.TXT"),
    3: ("text", "THE EDITO", "EDITO.TXT"),
    4: ("text", "FRONT NEWS", "FRONT.TXT"),
    5: ("text", "CHARTS", "CHARTS.TXT"),
    6: ("text", "CONCERTS", "FESTIVAL.TXT"),
    7: ("text", "MUSICOLUMN", "music.txt"),
    8: ("text", "DEMO REVIEW 1", "rev-demo.txt"),
    9: ("text", "DEMO REVIEW 2", None),
    10: ("text", "DEMO REVIEW 3", None),
    11: ("text", "AWARDS", "award.txt"),
    12: ("text", "MORE ON CREATIVITY", "creativ.txt"),
    14: ("text", "BURPS, OOPS !", None),
    15: ("text", "GUIDE TO LANGUAGES", "lamers.txt"),
    16: ("text", "HAPPY TEST", "test.txt"),
    17: ("text", "NO MORE RIPPING", "stop-rip.txt"),
    19: ("text", "ULTRASOUND", "ultrasnd.txt"),
    22: ("text", "FAX", "fax.txt"),
    23: ("picture", "VISTA PRO XAMPLE", "fractal.VGA"),
    24: ("picture", "3-D TRNSALATIONS", "3d.VGA"),
    33: ("picture", "QUINTARO'S ADVERT", "ADV-NFO.VGA"),
}
LOWER_TXT = re.compile(r"^[a-z0-9\-]{1,8}\.txt$")
INTERVIEW = (re.compile(r"^[A-Z0-9 ]+ INTERVIEW$"), re.compile(r"^int-[a-z0-9]{1,4}\.txt$"))
ADVERT = (re.compile(r"^[A-Z0-9 ]+('S)? ADVERT$"), re.compile(r"^ADV-[A-Z]{1,4}\.VGA$"))
NAME_83 = re.compile(r"^[A-Za-z0-9_\-!#$%&'()@^`{}~]{1,8}(\.[A-Za-z0-9_\-!#$%&'()@^`{}~]{1,3})?$")


def layout(data):
    """Lay out bytes as the reader does; returns (expanded lines, raw widths).

    The expanded lines are not cut, so that callers can see what a cut would
    lose. Stops at the end of the data when there is no end mark.
    """
    lines = []
    j = 0
    n = len(data)

    def at(k):
        return data[k] if k < n else END_MARK

    while True:
        raw = []
        while True:
            c = at(j)
            if c not in (10, 13, END_MARK):
                raw.append(c)
            j += 1
            if at(j) in (10, END_MARK):
                break
        out = []
        for c in raw:
            if c == 9:
                out.extend([32] * (8 - len(out) % 8))
            else:
                out.append(c)
        lines.append(bytes(out))
        if at(j) == END_MARK:
            break
    return lines


def check_article(path, problems):
    """Check one article file; returns (bytes, lines, line-end kind)."""
    name = os.path.basename(path)

    def bad(msg):
        problems.append(f"{name}: {msg}")

    with open(path, "rb") as f:
        data = f.read()
    if len(data) >= MAX_BYTES:
        bad(f"{len(data)} bytes, must be under {MAX_BYTES}")
    if not data:
        bad("empty file")
        return len(data), 0, "-"
    if data[0] == END_MARK:
        bad("starts with the end mark")
    marks = [i for i, c in enumerate(data) if c == END_MARK]
    if not marks:
        bad('no end mark "|"')
    else:
        end = marks[0]
        if len(marks) > 1:
            bad(f'{len(marks)} "|" characters; only the end mark may be one')
        tail = data[end + 1:]
        if tail.strip(b" \t\r\n"):
            bad('text after the end mark "|"')

    for i, c in enumerate(data):
        if c in (9, 10, 13) or c in SMALL_FONT:
            continue
        line_no = data.count(b"\n", 0, i) + 1
        bad(f"line {line_no}: byte {c} the small font cannot draw")
    lone_cr = re.search(rb"\r(?!\n)", data)
    if lone_cr:
        line_no = data.count(b"\n", 0, lone_cr.start()) + 1
        bad(f"line {line_no}: CR without LF")
    crlf = data.count(b"\r\n")
    lf = data.count(b"\n")
    if crlf and crlf != lf:
        bad(f"mixed line ends ({crlf} CR LF, {lf - crlf} bare LF)")
    kind = "CR LF" if crlf else "LF"

    lines = layout(data)
    if len(lines) >= MAX_LINES:
        bad(f"{len(lines)} lines, must be under {MAX_LINES}")
    for k, line in enumerate(lines, 1):
        if len(line) > WIDTH:
            bad(f"line {k}: {len(line)} columns, cut at {WIDTH}: "
                f"{line[WIDTH:].decode('cp437')!r} is lost")
        if len(line) < 3 and line.strip():
            bad(f"line {k}: {line.decode('cp437')!r} is too short and shows blank")
    return len(data), len(lines), kind


def check_row_shape(row, kind, title, name, problems):
    """Compare a row with the fixed rows and the patterns of the issue."""
    where = f"catalogue row {row}"
    if row in FIXED:
        want_kind, want_title, want_name = FIXED[row]
        if (kind, title) != (want_kind, want_title):
            problems.append(f"{where}: expected {want_kind} {want_title!r}")
        if want_name is not None and name != want_name:
            problems.append(f"{where}: expected the file name {want_name!r}")
        if want_name is None and not LOWER_TXT.match(name):
            problems.append(f"{where}: expected a lower-case .txt name")
    elif 25 <= row <= 30:
        if kind != "text" or not INTERVIEW[0].match(title) or not INTERVIEW[1].match(name):
            problems.append(f"{where}: expected an interview, int-<short>.txt")
    elif 31 <= row <= 37:
        if kind != "picture" or not ADVERT[0].match(title) or not ADVERT[1].match(name):
            problems.append(f"{where}: expected an advert, ADV-<letters>.VGA")
    elif 7 <= row <= 22:
        if kind != "text" or not LOWER_TXT.match(name):
            problems.append(f"{where}: expected a text row with a lower-case .txt name")


def read_catalogue(path, problems):
    rows = []
    with open(path, "rb") as f:
        text = f.read()
    for k, raw in enumerate(text.split(b"\n"), 1):
        raw = raw.rstrip(b"\r")
        if not raw.strip():
            continue
        fields = raw.split(b"\t")
        if len(fields) != 4:
            problems.append(f"catalogue line {k}: expected 4 tab-separated fields")
            continue
        row, kind, title, name = (x.decode("cp437") for x in fields)
        rows.append((row, kind, title, name))
    if len(rows) != ROWS:
        problems.append(f"catalogue: {len(rows)} rows, expected {ROWS}")
    seen = {}
    for i, (row, kind, title, name) in enumerate(rows, 1):
        where = f"catalogue row {row}"
        if row != str(i):
            problems.append(f"{where}: expected row number {i}")
        if kind not in ("text", "picture"):
            problems.append(f"{where}: kind {kind!r} is neither text nor picture")
        if not 1 <= len(title) <= 18:
            problems.append(f"{where}: title {title!r} must have 1 to 18 characters")
        if any(ord(c) not in LARGE_FONT for c in title):
            problems.append(f"{where}: title {title!r} has characters the large font cannot draw")
        if len(name) > 12 or not NAME_83.match(name):
            problems.append(f"{where}: {name!r} is not an 8.3 name of at most 12 characters")
        is_picture = name.endswith("A")
        if is_picture != (kind == "picture"):
            problems.append(f"{where}: kind {kind} does not match the name {name!r}")
        check_row_shape(i, kind, title, name, problems)
        key = name.upper()
        if key in seen:
            problems.append(f"{where}: {name!r} clashes with row {seen[key]}")
        seen[key] = row
    return rows


def main(argv):
    listing = "--list" in argv
    args = [a for a in argv if a != "--list"]
    issue = args[0] if args else os.path.dirname(os.path.abspath(__file__))
    problems = []
    rows = read_catalogue(os.path.join(issue, "catalogue.txt"), problems)
    art_dir = os.path.join(issue, "articles")
    present = set(os.listdir(art_dir)) if os.path.isdir(art_dir) else set()
    wanted = set()
    report = []
    for row, kind, title, name in rows:
        if kind != "text":
            continue
        wanted.add(name)
        if name not in present:
            problems.append(f"catalogue row {row}: article file articles/{name} is missing")
            continue
        size, count, ends = check_article(os.path.join(art_dir, name), problems)
        report.append((row, title, name, size, count, ends))
    for extra in sorted(present - wanted):
        problems.append(f"articles/{extra}: not in the catalogue")

    if listing:
        print(f"{'row':>3}  {'title':18}  {'file':12}  {'bytes':>5}  {'lines':>5}  ends")
        for row, title, name, size, count, ends in report:
            print(f"{row:>3}  {title:18}  {name:12}  {size:>5}  {count:>5}  {ends}")
    for p in problems:
        print(p)
    print(f"{len(report)} articles checked, {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
