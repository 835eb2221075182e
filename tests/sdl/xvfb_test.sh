#!/bin/bash
# The reader in a real window under Xvfb, driven with xdotool (keys and mouse),
# checked against the headless host running the same steps:
#   - each Ctrl+F5 screenshot has the frame hash of the headless shot, and its
#     raw PNG is the headless PNG byte for byte;
#   - the program's pointer sits on the person's pointer's pixel at the corners
#     and the centre of the picture, at two window sizes;
#   - printing makes a .prn file with the headless printer bytes, and a .txt,
#     and the title says where;
#   - closing the window ends the reader at once with exit code 255, and so
#     do SIGTERM, SIGINT and SIGHUP;
#   - a reader whose X server goes away ends with one line that says so;
#   - an issue folder that cannot be read is named on stderr and in a message
#     box;
#   - NFO.COM runs on the emulated PC: its page is the headless page, a key
#     ends it, and closing the window on it ends it and then the reader with 0;
#   - without a display the reader says so in one line and exits with 2;
#   - --version and --help answer without a display.
# The time bounds below only stop a hang; timings are measured in bench/.
#
# usage: xvfb_test.sh QUINTARO QUINTARO_HEADLESS CLOSE_WINDOW ISSUE_DIR
set -euo pipefail

quintaro=$1
headless=$2
close_window=$3
issue=$(cd "$4" && pwd)

source "$(dirname "$0")/xvfb_lib.sh"

use_own_folders

# --- what needs no display --------------------------------------------------
[[ $(env -u DISPLAY "$quintaro" --version) =~ ^quintaro\ [0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  fail "--version says: $(env -u DISPLAY "$quintaro" --version)"
env -u DISPLAY "$quintaro" --help | grep -q '^usage: quintaro ' || fail "--help shows no usage"
set +e
env -u DISPLAY -u WAYLAND_DISPLAY "$quintaro" "$issue" >"$work/nodisplay.out" 2>"$work/nodisplay.err"
status=$?
set -e
[[ $status == 2 ]] || fail "without a display: exit code $status, expected 2"
[[ $(wc -l <"$work/nodisplay.err") == 1 ]] && grep -q '^quintaro: no display available (.*); try quintaro-headless$' "$work/nodisplay.err" ||
  fail "without a display: $(cat "$work/nodisplay.err")"

# --- the X server ----------------------------------------------------------
start_xvfb

picture=()
read_layout() {
  local line
  line=$(grep 'quintaro: window ' "$log" | tail -1)
  # quintaro: window 1152x884, picture 0,0 1152x864
  read -r -a picture < <(echo "$line" | sed -E 's/.*picture ([0-9]+),([0-9]+) ([0-9]+)x([0-9]+).*/\1 \2 \3 \4/')
}

# Moves the person's pointer to the window pixel that shows the centre of
# picture pixel (PX, PY) of the 320x200 screen.
point_at() {
  local px=$1 py=$2
  local x=$((picture[0] + (2 * px + 1) * picture[2] / 640))
  local y=$((picture[1] + (2 * py + 1) * picture[3] / 400))
  xdotool mousemove --window "$window" "$x" "$y"
}

declare -A shot_hash shot_file
shots=0
# Ctrl+F5 and the screenshot it made, as NAME.
take_shot() {
  local name=$1 line
  sleep 0.5
  xdotool key ctrl+F5
  shots=$((shots + 1))
  wait_for 'screenshot saved' "$shots"
  line=$(grep 'screenshot saved' "$log" | tail -1)
  shot_file[$name]=$(echo "$line" | sed -E 's/.*saved: (.*) \(frame .*/\1/')
  shot_hash[$name]=$(echo "$line" | sed -E 's/.*\(frame ([0-9a-f]+)\).*/\1/')
}

corners="0,0 319,0 0,199 319,199 160,100"
headless_script=$work/steps.txt
{
  echo "sync"
  for corner in $corners; do
    echo "mouse ${corner/,/ }"
    echo "wait 300"
    echo "shot at_${corner/,/_}"
  done
  echo "key B"
  echo "sync"
  echo "shot reader"
  echo "key Down"
  echo "sync"
  echo "shot reader_down"
  echo "key P"
  echo "sync"
  echo "key Esc"
  echo "sync"
  echo "key Esc"
  echo "sync"
  echo "shot nfo"
  echo "key Space"
} >"$headless_script"

# --- run 1: pointer, keys, screenshots, printing, measurements -------------
start_reader "$quintaro" --verbose "$issue"
wait_for_menu

read_layout
size1="${picture[*]}"
for corner in $corners; do
  point_at ${corner/,/ }
  take_shot "size1_${corner/,/_}"
done

layouts=$(grep -c 'quintaro: window ' "$log")
xdotool windowsize --sync "$window" 800 640
wait_for 'quintaro: window ' $((layouts + 1))
read_layout
size2="${picture[*]}"
[[ $size1 != "$size2" ]] || fail "the window did not change size"
for corner in $corners; do
  point_at ${corner/,/ }
  take_shot "size2_${corner/,/_}"
done

press_key b fade
take_shot reader
press_key Down
take_shot reader_down
press_key p
wait_for 'printing to' 1
wait_for 'printout saved' 1
xdotool getwindowname "$window" | grep -q '^Quintaro - printout saved: .*\.txt$' ||
  fail "the title does not say where the printout went: $(xdotool getwindowname "$window")"
press_key Escape fade
press_key Escape fade
wait_settled
take_shot nfo
xdotool key space
wait_reader 0 "run 1" 60

# The same steps without a window.
"$headless" --script "$headless_script" --out "$work/headless" "$issue" >/dev/null 2>&1 ||
  fail "quintaro-headless failed"
declare -A headless_hash
while read -r name hash; do headless_hash[$name]=$hash; done <"$work/headless/frames.txt"

compare_shot() {
  local shot=$1 headless_name=$2
  if [[ -z ${shot_hash[$shot]:-} ]]; then
    fail "$shot: no screenshot"
  elif [[ ${shot_hash[$shot]} != "${headless_hash[$headless_name]:-none}" ]]; then
    fail "$shot: frame ${shot_hash[$shot]}, headless $headless_name ${headless_hash[$headless_name]:-none}"
  elif ! cmp -s "${shot_file[$shot]}" "$work/headless/$headless_name.png"; then
    fail "$shot: the PNG differs from the headless $headless_name.png"
  fi
}
for corner in $corners; do
  compare_shot "size1_${corner/,/_}" "at_${corner/,/_}"
  compare_shot "size2_${corner/,/_}" "at_${corner/,/_}"
done
compare_shot reader reader
compare_shot reader_down reader_down
compare_shot nfo nfo
# The 4:3 screenshot beside each raw one.
for name in "${!shot_file[@]}"; do
  [[ -s ${shot_file[$name]%.png}-4x3.png ]] || fail "$name: no 4:3 screenshot"
done

printouts=("$XDG_DATA_HOME"/quintaro/printouts/*.prn)
if [[ ${#printouts[@]} != 1 || ! -s ${printouts[0]} ]]; then
  fail "expected one printout, found: ${printouts[*]}"
else
  cmp -s "${printouts[0]}" "$work/headless/printer.bin" || fail "the printout differs from the headless printer bytes"
  [[ -s ${printouts[0]%.prn}.txt ]] || fail "no text printout"
  grep -q $'\r' "${printouts[0]%.prn}.txt" && fail "the text printout keeps CR"
fi

# --- run 2: closing the window, and the signals that end the reader as it does
start_reader "$quintaro" --verbose "$issue"
wait_for_menu
"$close_window" "$window"
wait_reader_within 10
[[ $status == 255 ]] || fail "closing the window: exit code $status, expected 255"

for signal in TERM INT HUP; do
  start_reader "$quintaro" --verbose "$issue"
  wait_for_menu
  kill -"$signal" "$app_pid"
  wait_reader_within 10
  [[ $status == 255 ]] || { fail "SIG$signal in the menu: exit code $status, expected 255"; cat "$log"; }
done

# --- an issue that cannot be read: stderr and a message box -------------------
mkdir -p "$work/not-an-issue"
log=$work/err.log
"$quintaro" "$work/not-an-issue" >"$work/out.log" 2>"$log" &
app_pid=$!
wait_for_window '^Quintaro$' any
grep -q "^quintaro: the folder .*not-an-issue holds no issue (GFX.DAT is missing)$" "$log" ||
  fail "no issue: stderr says: $(cat "$log")"
"$close_window" "$window"
wait_reader_within 10
[[ $status == 2 ]] || fail "no issue: exit code $status after the message box, expected 2"

# --- run 3: closing the window while NFO.COM waits for its key --------------
start_reader "$quintaro" --verbose "$issue"
wait_for_menu
press_key Escape fade
wait_settled
"$close_window" "$window"
wait_reader_within 10
# The close is Ctrl-Break, which ends NFO.COM alone; the reader then ends as always.
[[ $status == 0 ]] || fail "closing the window on NFO.COM: exit code $status, expected 0"

# --- last: the X server goes away under the reader ---------------------------
start_reader "$quintaro" --verbose "$issue"
wait_for_menu
stop_xvfb
wait_reader_within 10
[[ $status == 124 ]] && fail "the reader did not end when its display went away"
grep -q '^quintaro: lost the display$' "$log" || fail "a lost display: the reader's log: $(cat "$log")"

echo "picture at the first size: $size1; at the second: $size2"
report_failures
