#!/bin/bash
# The window's two timing figures, under Xvfb, on the sample issue:
#   - the CPU the reader uses while the menu waits (the light chaser runs), as
#     a share of one core over SECONDS; at most 1%;
#   - the title fade, measured with --verbose: 125 retraces within 0.5%.
# Each of RUNS runs starts a reader, lets it reach the menu, measures, closes it.
# A busy machine inflates the CPU figure and can stretch the fade: measure on a
# quiet one.
#
# usage: bench/window_idle.sh BUILD_DIR [RUNS] [SECONDS]
set -euo pipefail

build=$(cd "$1" && pwd)
runs=${2:-3}
seconds=${3:-20}
quintaro=$build/apps/quintaro/quintaro
issue=$build/issue
limit_percent=1.0
fade_frames=125
fade_tolerance=0.005

source "$(dirname "$0")/../tests/sdl/xvfb_lib.sh"
export HOME=$work/home XDG_DATA_HOME=$work/data
mkdir -p "$HOME"

start_xvfb
hz=$(getconf CLK_TCK)
# utime + stime of every thread of the reader, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }

for run in $(seq "$runs"); do
  start_reader "$quintaro" --verbose "$issue"
  wait_for_menu
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  idle=$(awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN {printf "%.2f", 100 * t / (s * hz)}')
  frames=$(grep 'palette moved' "$log" | head -1 | sed -E 's/.*\(([0-9.]+) frames\).*/\1/')
  stop_reader
  echo "run $run: idle CPU ${idle}% of one core over ${seconds} s; title fade ${frames} frames"
  awk -v v="$idle" -v l="$limit_percent" 'BEGIN {exit !(v <= l)}' ||
    fail "run $run: idle CPU above ${limit_percent}%"
  awk -v f="$frames" -v e="$fade_frames" -v t="$fade_tolerance" 'BEGIN {d = f - e; if (d < 0) d = -d; exit !(d <= e * t)}' ||
    fail "run $run: title fade off ${fade_frames} retraces by more than 0.5%"
done
report_failures
