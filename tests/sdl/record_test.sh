#!/bin/bash
# A reading recorded in a real window under Xvfb and replayed:
#   - a tour driven with xdotool (menu pages by key and by click, an article
#     scrolled and printed, a picture article, the closing, NFO.COM's page and
#     its key) with --record, and
#     Ctrl+F5 screenshots on the way;
#   - the record replayed by quintaro-headless gives every screenshot's frame
#     hash, the printer bytes and the exit code of the window;
#   - the record replayed in the window (--replay) ends as the tour did,
#     prints the same bytes and, recorded again, gives every input at the
#     moment the record gave it;
#   - a key during a replay takes over: the rest of the record is dropped, and
#     the person's next key acts as it did in the tour;
#   - a record with a bad line is refused with the line's number, and one that
#     cannot be written is named.
# The time bounds only stop a hang; every step waits for the reader to be ready.
#
# usage: record_test.sh QUINTARO QUINTARO_HEADLESS ISSUE_DIR
set -euo pipefail

quintaro=$1
headless=$2
issue=$(cd "$3" && pwd)

source "$(dirname "$0")/xvfb_lib.sh"

use_own_folders

start_xvfb

click_and_settle() {
  local waits
  waits=$(grep -c 'waiting for input' "$log" || true)
  xdotool click 1
  wait_for 'waiting for input' $((waits + 1))
}

# --- the tour, recorded ------------------------------------------------------
export XDG_DATA_HOME=$work/data-tour
record=$work/tour.record
start_reader "$quintaro" --verbose --record "$record" "$issue"
wait_for_menu
take_shot
point_at 300 20
press_key m
take_shot
page2=$(cat "$work/last_hash")
point_at 150 190
click_and_settle
take_shot
press_key b fade
press_key Down
press_key Next
take_shot
press_key p
wait_for 'printout saved' 1
press_key Escape fade
press_key m
press_key m
press_key c fade
take_shot
press_key Escape fade
take_shot
press_key Escape fade
wait_settled
take_shot  # NFO.COM's page
xdotool key space
wait_reader 0 "the recorded tour" 120
tour_exit=$status
tour_prints=$(cat "$XDG_DATA_HOME"/quintaro/printouts/*.prn | sha256sum)
((${#shot_hash[@]} == 7)) || fail "the tour took ${#shot_hash[@]} screenshots, expected 7"

# --- the record replayed without a window --------------------------------------
"$headless" --script "$record" --out "$work/headless" "$issue" >"$work/headless.log" 2>&1 ||
  fail "quintaro-headless did not replay the record: $(cat "$work/headless.log")"
for name in "${!shot_hash[@]}"; do
  replayed=$(awk -v name="$name" '$1 == name { print $2 }' "$work/headless/frames.txt")
  [[ $replayed == "${shot_hash[$name]}" ]] ||
    fail "$name: the window's frame ${shot_hash[$name]}, replayed ${replayed:-none}"
done
[[ $(cat "$work/headless/exit.txt") == "$tour_exit" ]] ||
  fail "replayed exit code $(cat "$work/headless/exit.txt"), the window's $tour_exit"
[[ $(sha256sum <"$work/headless/printer.bin") == "$tour_prints" ]] ||
  fail "the replayed printer bytes differ from the window's printout"

# --- the record replayed in the window, to its end ----------------------------
# Every input of a record with its moment, one "MOMENT INPUT" line each: the
# screenshots, which a replay does not take, left out.
inputs_of() {
  awk '/^at / { moment = $2; next } /^(down|up|pointer|press|release|printer|close)( |$)/ { print moment, $0 }' "$1"
}
export XDG_DATA_HOME=$work/data-replay
start_reader "$quintaro" --verbose --replay "$record" --record "$work/replay.record" "$issue"
wait_reader 0 "the replay in the window" 120
grep -q 'the replay is over' "$log" || fail "the replay did not say it was over"
[[ $(cat "$XDG_DATA_HOME"/quintaro/printouts/*.prn 2>/dev/null | sha256sum) == "$tour_prints" ]] ||
  fail "the replay in the window printed other bytes"
[[ -s $work/replay.record ]] && [[ $(inputs_of "$record") ]] ||
  fail "the tour or its replay in the window recorded no input"
diff <(inputs_of "$record") <(inputs_of "$work/replay.record") >"$work/moments.diff" ||
  fail "the replay in the window, recorded again, gave other inputs or moments than the record:
$(head -20 "$work/moments.diff")"

# --- a key takes over ----------------------------------------------------------
# A record whose only input is an hour away: the reader waits in the menu.
printf 'locks ncs\nat 3600.0\ndown Esc\nup Esc\n' >"$work/far.record"
start_reader "$quintaro" --verbose --replay "$work/far.record" "$issue"
wait_for_menu
press_key m  # takes over, and does nothing else
grep -q 'the replay is over' "$log" || fail "a key did not take over the replay"
point_at 300 20
press_key m
take_shot
[[ $(cat "$work/last_hash") == "$page2" ]] || fail "after taking over, M did not show the second page"
press_key Escape fade
wait_settled
xdotool key space
wait_reader 0 "the reader taken over" 120

# --- a bad line ---------------------------------------------------------------
printf 'locks ncs\nat 1.5\ndown Esc\nat soon\n' >"$work/bad.record"
set +e
"$quintaro" --replay "$work/bad.record" "$issue" >/dev/null 2>"$work/bad.err"
status=$?
set -e
[[ $status == 2 ]] || fail "a bad record: exit code $status, expected 2"
grep -q 'bad.record: line 4: at needs a moment' "$work/bad.err" || fail "a bad record: $(cat "$work/bad.err")"

# --- a record that cannot be written -------------------------------------------
set +e
"$quintaro" --record "$work/no-such-folder/x.record" "$issue" >/dev/null 2>"$work/unwritable.err"
status=$?
set -e
[[ $status == 2 ]] || fail "an unwritable record: exit code $status, expected 2"
grep -q '^quintaro: cannot write the record .*no-such-folder/x.record$' "$work/unwritable.err" ||
  fail "an unwritable record: $(cat "$work/unwritable.err")"

report_failures
