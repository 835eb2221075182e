#!/bin/bash
# A mouse button held in a real window under Xvfb, on the real clock and while
# recording, against the headless host with the same script:
#   - a 0.1 s click on PRINT prints the article once, the bytes the headless
#     host prints for `press left`, `wait 100`, `release left`, and shows its
#     frame;
#   - a 1 s hold on the article's Down button scrolls one line at the press
#     and one a frame from half a second on: on the real clock a frame the
#     headless host shows after as many lines, at most one a frame (how long
#     the hold really lasts, and whether the machine wakes every frame, varies
#     with its load); while recording, exactly the frame of the record
#     replayed headless, after the lines its moments give.
# The time bounds only stop a hang; every step waits for the reader to be ready.
#
# usage: held_button_test.sh QUINTARO QUINTARO_HEADLESS ISSUE_DIR
set -euo pipefail

quintaro=$1
headless=$2
issue=$(cd "$3" && pwd)

source "$(dirname "$0")/xvfb_lib.sh"

use_own_folders
start_xvfb

# The headless host: the click on PRINT, then the article scrolled line by
# line with the pointer on Down, a shot after each line (lines_N).
{
  printf 'sync\nkey b\nsync\nmouse 60 175\npress left\nwait 100\nrelease left\nsync\nshot printed\n'
  printf 'mouse 37 185\nsync\n'
  for n in $(seq 1 43); do printf 'key Down\nshot lines_%s\n' "$n"; done
} >"$work/reference.script"
"$headless" --script "$work/reference.script" --out "$work/reference" "$issue" >"$work/reference.log" 2>&1 ||
  { fail "the headless reference did not run: $(cat "$work/reference.log")"; report_failures; }
frame_of() { awk -v name="$1" '$1 == name { print $2 }' "$work/reference/frames.txt"; }
lines_for_frame() { awk -v hash="$1" '$2 == hash && $1 ~ /^lines_/ { sub(/^lines_/, "", $1); print $1 }' "$work/reference/frames.txt"; }
one_print=$(sha256sum <"$work/reference/printer.bin")

# The lines a hold of SECONDS scrolls: one at the press, one when half a
# second is up, then one at each start of a frame of the 70.086 Hz retrace.
lines_for_hold() { awk -v held="$1" 'BEGIN { n = 1; if (held > 0.5) n += 1 + int((held - 0.5) * 70.086); print n }'; }

# The click and the hold in the window that runs as ARGS...; the printout's
# bytes, the frame after the click and after the hold.
hold_in_window() {
  start_reader "$quintaro" --verbose "$@" "$issue"
  wait_for_menu
  press_key b fade
  point_at 60 175
  wait_settled
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  wait_for 'printout saved' 1
  wait_settled
  take_shot
  printed=$(cat "$work/last_hash")
  point_at 37 185
  wait_settled
  xdotool mousedown 1
  sleep 1
  xdotool mouseup 1
  wait_settled
  take_shot
  held=$(cat "$work/last_hash")
  press_key Escape fade
  press_key Escape fade
  wait_settled
  xdotool key space
  wait_reader_within 120
  [[ $status == 0 ]] || fail "$1: exit code $status; its log: $(cat "$log")"
  prints=$(cat "$XDG_DATA_HOME"/quintaro/printouts/*.prn | sha256sum)
}

# --- on the real clock ---------------------------------------------------------
export XDG_DATA_HOME=$work/data-real
hold_in_window
[[ $prints == "$one_print" ]] || fail "the real clock: a 0.1 s click on PRINT did not print the article once"
[[ $printed == "$(frame_of printed)" ]] || fail "the real clock: after the click, frame $printed, headless $(frame_of printed)"
lines=$(lines_for_frame "$held")
# At most one a frame for a second's hold that the load stretched to 1.3 s; a
# machine too busy to wake every frame repeats less often, but repeats.
((${lines:-0} > 2 && ${lines:-0} <= $(lines_for_hold 1.3))) ||
  fail "the real clock: a 1 s hold scrolled ${lines:-an unknown number of} lines"

# --- recording -----------------------------------------------------------------
export XDG_DATA_HOME=$work/data-record
hold_in_window --record "$work/hold.record"
[[ $prints == "$one_print" ]] || fail "recording: a 0.1 s click on PRINT did not print the article once"
"$headless" --script "$work/hold.record" --out "$work/replay" "$issue" >"$work/replay.log" 2>&1 ||
  fail "the record did not replay: $(cat "$work/replay.log")"
replayed=$(awk '{ print $2 }' "$work/replay/frames.txt" | tail -1)
[[ $held == "$replayed" ]] || fail "recording: after the hold, frame $held, replayed $replayed"
# The hold's moments in the record: the second press and its release.
hold=$(awk '/^at / { moment = $2 } /^press left/ { ++presses; if (presses == 2) from = moment }
            /^release left/ && presses == 2 { print moment - from; exit }' "$work/hold.record")
lines=$(lines_for_frame "$held")
expected=$(lines_for_hold "$hold")
((expected <= 43)) || expected=43  # the article's end
((${lines:-0} >= expected - 1 && ${lines:-0} <= expected + 1)) ||
  fail "recording: a hold of $hold s scrolled ${lines:-an unknown number of} lines, expected $expected"

report_failures
