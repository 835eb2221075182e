#!/bin/bash
# The window's input latency under Xvfb, on the sample issue: pointer moves
# over the menu, Down/Up in an article, clicks on the article's Down and Up
# buttons, COUNT of each (window_probe.cpp says how each is timed).
#
# usage: bench/input_latency/window.sh BUILD_DIR [COUNT]
#   BUILD_DIR holds apps/quintaro/quintaro, issue/ and bench/window_input_probe
#   (the bench preset, or any build configured with QUINTARO_BUILD_BENCH=ON)
set -euo pipefail

build=$(cd "$1" && pwd)
count=${2:-20}
probe=$build/bench/window_input_probe

source "$(dirname "$0")/../../tests/sdl/xvfb_lib.sh"
use_own_folders
start_xvfb
start_reader "$build/apps/quintaro/quintaro" --verbose "$build/issue"
wait_for_menu

# quintaro: window 1152x884, picture 0,0 1152x864
picture=$(grep 'quintaro: window ' "$log" | tail -1 | sed -E 's/.*picture ([0-9]+),([0-9]+) ([0-9]+)x([0-9]+).*/\1,\2,\3,\4/')
"$probe" "$window" "$picture" pointer "$count" 100,80 200,120 | tail -1
press_key b fade
"$probe" "$window" "$picture" key "$count" | tail -1
# The article frame's Down and Up buttons.
"$probe" "$window" "$picture" click "$count" 37,184 16,184 | tail -1
