#!/bin/bash
# Files and folders dropped on the window under Xvfb, through X's own
# drag-and-drop (drop_on_window): an issue's archive, one of an issue's files
# (its folder) and a folder are each read from their start, each issue with the
# same menu by every route; a file that is no issue is named in the title and
# the issue being read goes on; an archive whose member is found damaged only
# when it is unpacked is refused in words, and the issue read before is read
# again.
#
# usage: drop_test.sh QUINTARO DROP_ON_WINDOW MAKE_TEST_ISSUE ISSUE_DIR
set -euo pipefail

quintaro=$1
drop_on_window=$2
make_test_issue=$3
issue=$(cd "$4" && pwd)

source "$(dirname "$0")/xvfb_lib.sh"

use_own_folders
"$make_test_issue" "$work/own" "$work/own.zip" "$work/old.zip" "$work/bad.zip"
echo "not an issue" >"$work/notes.txt"
# Ctrl+F5 once the reader waits for input after it says "now reading" the
# READS-th time (0: after it started); the frame hash.
menu_shown() {
  local reads=$1 shots
  for _ in $(seq 600); do
    awk -v n="$reads" '/now reading/ { r++ } r >= n && /waiting for input/ { found = 1 }
                       END { exit !found }' "$log" && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
  done
  shots=$(($(grep -c 'screenshot saved' "$log" || true) + 1))
  sleep 0.5
  xdotool key ctrl+F5
  wait_for 'screenshot saved' "$shots"
  grep 'screenshot saved' "$log" | tail -1 | sed -E 's/.*\(frame ([0-9a-f]+)\).*/\1/'
}

start_xvfb
start_reader "$quintaro" --verbose "$issue"
sample_menu=$(menu_shown 0)

"$drop_on_window" "$window" "$work/notes.txt" || fail "the window took no drop"
wait_for 'notes.txt' 1
[[ $(xdotool getwindowname "$window") == *"notes.txt"* ]] ||
  fail "the title does not name the file that is no issue: $(xdotool getwindowname "$window")"
kill -0 "$app_pid" 2>/dev/null || fail "the reader ended on a file that is no issue"

"$drop_on_window" "$window" "$work/own.zip" || fail "the window took no archive"
own_menu=$(menu_shown 1)
[[ $own_menu != "$sample_menu" ]] || fail "the dropped archive was not read"

"$drop_on_window" "$window" "$issue/GFX.DAT" || fail "the window took no issue file"
[[ $(menu_shown 2) == "$sample_menu" ]] || fail "a dropped GFX.DAT did not read its folder"

"$drop_on_window" "$window" "$work/bad.zip" || fail "the window took no damaged archive"
wait_for 'its packed data is damaged' 1
[[ $(menu_shown 3) == "$sample_menu" ]] || fail "after a damaged archive, the issue before is not read again"

"$drop_on_window" "$window" "$work/own" || fail "the window took no folder"
[[ $(menu_shown 4) == "$own_menu" ]] || fail "the dropped folder's menu differs from its archive's"

report_failures
