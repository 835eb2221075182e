#!/bin/bash
# A record the window made before records named their held-button rule: it
# holds the left button 0.6 s on Down and 0.5 s on PRINT, which clicked at
# every pass of the reader's wait then. Replayed now, it gives the frames, the
# printer bytes and the exit code it gave then (the .expected file, written by
# the build of that time). The same record told to use the repeat gives one
# printout, so the record does depend on the rule it keeps.
#
# usage: old_record_test.sh QUINTARO_HEADLESS ISSUE_DIR RECORD EXPECTED
set -euo pipefail

headless=$1
issue=$2
record=$3
expected=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The captures of a replay as the .expected file has them.
replay() {
  local script=$1 out=$2
  "$headless" --script "$script" --out "$out" "$issue" >"$out.log" 2>&1 ||
    fail "quintaro-headless did not replay $script: $(cat "$out.log")"
  cat "$out/frames.txt"
  echo "printer $(sha256sum <"$out/printer.bin" | cut -d' ' -f1)"
  echo "exit $(cat "$out/exit.txt")"
}

diff "$expected" <(replay "$record" "$work/before") >"$work/diff" ||
  fail "the record made before the rule replays otherwise:
$(cat "$work/diff")"

sed 's/^locks .*/&\nheld-button repeat/' "$record" >"$work/repeat.record"
replay "$work/repeat.record" "$work/repeat" >/dev/null
before=$(stat -c %s "$work/before/printer.bin")
once=$(stat -c %s "$work/repeat/printer.bin")
((once > 0 && before > 10 * once)) ||
  fail "with the repeat, the click on PRINT printed $once bytes; clicking at every pass, $before"

((failures == 0)) || exit 1
echo "all checks passed"
