#!/bin/bash
# The reader in a real window under Xvfb, driven with xdotool (keys and mouse),
# checked against the headless host running the same steps:
#   - each Ctrl+F5 screenshot has the frame hash of the headless shot, and its
#     raw PNG is the headless PNG byte for byte;
#   - the program's pointer sits on the person's pointer's pixel at the corners
#     and the centre of the picture, at two window sizes;
#   - printing makes a .prn file with the headless printer bytes, and a .txt,
#     and the title says where;
#   - closing the window ends the reader at once with exit code 255;
#   - NFO.COM runs in dosbox when dosbox is on the PATH (a stand-in here) and is
#     skipped silently when it is not;
#   - without a display the reader says so in one line and exits with 2.
# It also prints, without judging them (timings are not asserted in tests), the
# CPU the reader uses while the menu waits and the length of the title fade.
#
# usage: xvfb_test.sh QUINTARO QUINTARO_HEADLESS CLOSE_WINDOW ISSUE_DIR
set -euo pipefail

quintaro=$1
headless=$2
close_window=$3
issue=$(cd "$4" && pwd)

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  if [[ -n $app_pid ]]; then kill "$app_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

export HOME=$work/home
export XDG_DATA_HOME=$work/data
export XDG_PICTURES_DIR=$work/pictures
mkdir -p "$HOME"
# The PATH without any folder that holds a dosbox.
path=""
IFS=: read -r -a folders <<<"$PATH"
for folder in "${folders[@]}"; do
  [[ -x $folder/dosbox ]] || path=${path:+$path:}$folder
done
export PATH=$path

# --- no display ------------------------------------------------------------
set +e
env -u DISPLAY -u WAYLAND_DISPLAY "$quintaro" "$issue" >"$work/nodisplay.out" 2>"$work/nodisplay.err"
status=$?
set -e
[[ $status == 2 ]] || fail "without a display: exit code $status, expected 2"
[[ $(wc -l <"$work/nodisplay.err") == 1 ]] && grep -q '^quintaro: no display available (.*); try quintaro-headless$' "$work/nodisplay.err" ||
  fail "without a display: $(cat "$work/nodisplay.err")"

# --- the X server ----------------------------------------------------------
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
DISPLAY=:$(cat "$work/display")
export DISPLAY

log=$work/err.log
# Waits until PATTERN has appeared COUNT times in the reader's log.
wait_for() {
  local pattern=$1 count=$2
  for _ in $(seq 300); do
    (($(grep -c -- "$pattern" "$log" || true) >= count)) && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "FAIL: waited in vain for '$pattern' ($count); the reader's log:"
  cat "$log"
  exit 1
}

start_reader() {
  : >"$log"
  "$quintaro" --verbose "$issue" >"$work/out.log" 2>"$log" &
  app_pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --pid "$app_pid" --onlyvisible --name '^Quintaro' 2>/dev/null | head -1 || true)
    [[ -n $window ]] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z $window ]]; then
    echo "FAIL: the reader opened no window; its log:"
    cat "$log"
    exit 1
  fi
  xdotool windowfocus --sync "$window"
}

# Waits for the reader to end; its exit code in $status, and its log shown
# when that is not EXPECTED.
wait_reader() {
  local expected=$1 what=$2
  status=0
  wait "$app_pid" || status=$?
  app_pid=""
  if [[ $status != "$expected" ]]; then
    fail "$what: exit code $status, expected $expected; the reader's log:"
    cat "$log"
  fi
}

# The title fade, then the fade out of the title merged with the menu's fade in.
wait_for_menu() { wait_for 'palette moved' 2; }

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
} >"$headless_script"

# --- run 1: pointer, keys, screenshots, printing, measurements -------------
start_reader
wait_for_menu

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }
before=$(cpu_ticks)
sleep 10
after=$(cpu_ticks)
idle_cpu=$(awk -v t=$((after - before)) -v hz="$ticks_per_second" 'BEGIN {printf "%.2f", 100 * t / (10 * hz)}')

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

fades=$(grep -c 'palette moved' "$log")
xdotool key b
wait_for 'palette moved' $((fades + 1))
take_shot reader
xdotool key Down
take_shot reader_down
xdotool key p
wait_for 'printing to' 1
wait_for 'printout saved' 1
xdotool getwindowname "$window" | grep -q '^Quintaro - printout saved: .*\.txt$' ||
  fail "the title does not say where the printout went: $(xdotool getwindowname "$window")"
fades=$(grep -c 'palette moved' "$log")
xdotool key Escape
wait_for 'palette moved' $((fades + 1))
xdotool key Escape
wait_reader 0 "run 1"
grep -q 'running .* in dosbox' "$log" && fail "dosbox ran although it is not on the PATH"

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

# The title fade from white: 63 steps of two retrace starts each.
fade_line=$(grep 'palette moved' "$log" | head -1)
fade_seconds=$(echo "$fade_line" | sed -E 's/.* for ([0-9.]+) s .*/\1/')
fade_expected=$(awk 'BEGIN {printf "%.4f", 126 * 800 * 449 / 25175000}')

# --- run 2: closing the window ----------------------------------------------
start_reader
wait_for_menu
"$close_window" "$window"
wait_reader 255 "closing the window"

# --- run 3: NFO.COM through dosbox ------------------------------------------
if [[ -f $issue/NFO.COM || -f $issue/nfo.com ]]; then
  mkdir -p "$work/dosbox"
  cat >"$work/dosbox/dosbox" <<EOF
#!/bin/sh
sleep 1
printf '%s\n' "\$@" > "$work/dosbox.args"
EOF
  chmod +x "$work/dosbox/dosbox"
  PATH=$work/dosbox:$PATH start_reader
  wait_for_menu
  xdotool key Escape
  wait_reader 0 "run 3"
  if [[ ! -f $work/dosbox.args ]]; then
    fail "dosbox was not run (or not waited for)"
  elif [[ $(sed -n 2p "$work/dosbox.args") != "-exit" ]] ||
       [[ $(sed -n 1p "$work/dosbox.args" | tr a-z A-Z) != "$(echo "$issue/NFO.COM" | tr a-z A-Z)" ]]; then
    fail "dosbox got: $(cat "$work/dosbox.args")"
  fi
fi

echo "idle CPU while the menu waits, over 10 s: ${idle_cpu}% of one core"
echo "title fade from white: ${fade_seconds} s (retrace arithmetic: ${fade_expected} s for 126 frames)"
echo "picture at the first size: $size1; at the second: $size2"
if ((failures > 0)); then
  echo "$failures failed"
  exit 1
fi
echo "all checks passed"
