# Helpers for driving the reader in a window under Xvfb, sourced by the window
# tests and the idle benchmark. Sourcing makes a scratch folder, $work, and
# ends the reader and the server and removes $work when the script exits. The
# helpers set xvfb_pid, DISPLAY, app_pid, window and log.

xvfb_pid=""
app_pid=""
log=""
work=$(mktemp -d)
cleanup() {
  stop_reader
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

# A home, data and pictures folder of the reader's own in $work.
use_own_folders() {
  export HOME=$work/home
  export XDG_DATA_HOME=$work/data
  export XDG_PICTURES_DIR=$work/pictures
  mkdir -p "$HOME"
}

# A check that failed; the script goes on and report_failures ends it.
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
report_failures() {
  if ((failures > 0)); then
    echo "$failures failed"
    exit 1
  fi
  echo "all checks passed"
}

# Starts a private X server and returns once it answers. -noreset: Xvfb would
# otherwise reset whenever its last client leaves, and refuse a client that
# connects during the reset (a reader started right after another one ended).
start_xvfb() {
  local display_file=$work/display.$RANDOM
  : >"$display_file"
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 200); do
    if [[ -s $display_file ]]; then
      DISPLAY=:$(head -1 "$display_file")
      export DISPLAY
      xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "FAIL: Xvfb did not start; its log:"
  cat "$work/xvfb.log"
  exit 1
}

stop_xvfb() {
  [[ -n $xvfb_pid ]] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# After a reader has ended, the server still shows its windows until it has
# noticed: waits until they are gone, so no later search finds them.
forget_reader() {
  local pid=$1
  app_pid=""
  [[ -n $xvfb_pid ]] || return 0
  for _ in $(seq 200); do
    [[ -z $(xdotool search --pid "$pid" 2>/dev/null || true) ]] && return 0
    sleep 0.05
  done
}

stop_reader() {
  [[ -n $app_pid ]] || return 0
  kill -KILL "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  forget_reader "$app_pid"
}

# Waits until PATTERN has appeared COUNT times in the reader's log.
wait_for() {
  local pattern=$1 count=$2
  for _ in $(seq 600); do
    (($(grep -c -- "$pattern" "$log" || true) >= count)) && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "FAIL: waited in vain for '$pattern' ($count); the reader's log:"
  cat "$log"
  exit 1
}

# The reader's visible window whose name matches PATTERN, or with a second
# argument "any" anybody's: SDL shows a message box from a process of its own,
# and names it in a way xdotool's search does not read.
find_window() {
  local pattern=$1 candidate
  if [[ ${2:-} != any ]]; then
    xdotool search --pid "$app_pid" --onlyvisible --name "$pattern" 2>/dev/null | head -1 || true
    return
  fi
  for candidate in $(xdotool search --onlyvisible --class '' 2>/dev/null || true); do
    if [[ $(xdotool getwindowname "$candidate" 2>/dev/null) =~ $pattern ]]; then
      echo "$candidate"
      return
    fi
  done
}

# Waits for find_window PATTERN [any]; the window's id in $window.
wait_for_window() {
  window=""
  for _ in $(seq 600); do
    window=$(find_window "$@")
    [[ -n $window ]] && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "FAIL: the reader opened no window '$1'; its log:"
  cat "$log"
  exit 1
}

# Starts READER ARGS... in the background with its stderr in $log, and waits
# for its window.
start_reader() {
  log=$work/err.log
  : >"$log"
  "$@" >"$work/out.log" 2>"$log" &
  app_pid=$!
  wait_for_window '^Quintaro'
  xdotool windowfocus --sync "$window"
}

# Waits until the reader (with --verbose) has settled into waiting for input
# after the last fade it reported: a key sent now is taken, not thrown away
# with the keys typed ahead.
wait_settled() {
  for _ in $(seq 600); do
    [[ $(grep -E 'palette moved|waiting for input' "$log" | tail -1) == *'waiting for input' ]] && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "FAIL: the reader did not settle; its log:"
  cat "$log"
  exit 1
}

# The title fade, then the fade out of the title merged with the menu's fade in.
wait_for_menu() {
  wait_for 'palette moved' 2
  wait_settled
}

# Presses KEY (an xdotool key name) and waits until the reader has done what
# it asks and waits for input again; with "fade", until after its fade.
press_key() {
  local key=$1 fades waits
  fades=$(grep -c 'palette moved' "$log" || true)
  waits=$(grep -c 'waiting for input' "$log" || true)
  xdotool key "$key"
  if [[ ${2:-} == fade ]]; then
    wait_for 'palette moved' $((fades + 1))
    wait_settled
  else
    wait_for 'waiting for input' $((waits + 1))
  fi
}

# Waits for the reader to end, at most SECONDS (a bound against a hang, not a
# timing); its exit code in $status, 124 when it did not end.
wait_reader_within() {
  local seconds=$1
  for _ in $(seq $((seconds * 20))); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$app_pid" 2>/dev/null; then
    stop_reader
    status=124
    return
  fi
  status=0
  wait "$app_pid" || status=$?
  forget_reader "$app_pid"
}

# The same, and a failure showing the reader's log unless it ended with
# EXPECTED; WHAT names the run in that failure.
wait_reader() {
  local expected=$1 what=$2 seconds=$3
  wait_reader_within "$seconds"
  if [[ $status != "$expected" ]]; then
    fail "$what: exit code $status, expected $expected; the reader's log:"
    cat "$log"
  fi
}

# Picture pixel (PX, PY) of the 320x200 screen to the window, from the layout
# that --verbose reports.
point_at() {
  local px=$1 py=$2 line
  local -a picture
  line=$(grep 'quintaro: window ' "$log" | tail -1)
  read -r -a picture < <(echo "$line" | sed -E 's/.*picture ([0-9]+),([0-9]+) ([0-9]+)x([0-9]+).*/\1 \2 \3 \4/')
  xdotool mousemove --window "$window" $((picture[0] + (2 * px + 1) * picture[2] / 640)) \
    $((picture[1] + (2 * py + 1) * picture[3] / 400))
}

# Ctrl+F5; the frame hash of the screenshot it made, under the screenshot's
# file name, in shot_hash.
declare -A shot_hash
take_shot() {
  local shots line
  shots=$(grep -c 'screenshot saved' "$log" || true)
  xdotool key ctrl+F5
  wait_for 'screenshot saved' $((shots + 1))
  line=$(grep 'screenshot saved' "$log" | tail -1)
  shot_hash[$(basename "$(echo "$line" | sed -E 's/.*saved: (.*)\.png \(frame .*/\1/')")]=$(
    echo "$line" | sed -E 's/.*\(frame ([0-9a-f]+)\).*/\1/')
  echo "$line" | sed -E 's/.*\(frame ([0-9a-f]+)\).*/\1/' >"$work/last_hash"
}
