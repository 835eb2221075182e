#!/usr/bin/env bash
# Times `artzip t` on shrunk members of 1 MiB that are nothing but partial
# clears (256,2 pairs, and the same with a literal before each pair): each
# clear must cost little however many come. Target: each member tested in well
# under half a second. Median of five runs; exit status 1 when a median CPU time
# reaches 0.5 s.
#   bench/clear_flood.sh [BENCH_BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
cmake --build "$build" --target artzip make_bench_archive >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source bench/timing.sh

status=0
echo "load average at start: $(machine_load)"
for kind in flood flood-literals; do
  "$build/bench/make_bench_archive" "$work/$kind.zip" "$kind" 1024
  : >"$work/times"
  for _ in 1 2 3 4 5; do timed_run "$work/out" "$build/apps/artzip/artzip" t "$work/$kind.zip" >>"$work/times"; done
  grep -q "^OK  FLOOD.TXT" "$work/out" || { echo "clear_flood: $kind did not test OK" >&2; status=1; }
  wall=$(median 1 <"$work/times")
  cpu=$(median 2 <"$work/times")
  printf "%-15s 1 MiB: artzip t  cpu %.3f s  wall %.3f s\n" "$kind" "$cpu" "$wall"
  awk -v c="$cpu" 'BEGIN { exit !(c >= 0.5) }' && status=1
done
exit $status
