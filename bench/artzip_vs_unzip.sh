#!/usr/bin/env bash
# Times `artzip p` against `unzip -p` on one archive holding a single shrunk
# member of 50 MB of varied text, checks that both print the same bytes, and
# reports MB/s of each and the ratio (unzip's time over artzip's; 1.0 or more
# means artzip is at least as fast). Each program runs five times; the fastest
# run counts.
#   bench/artzip_vs_unzip.sh [RELEASE_BUILD_DIR] [MEGABYTES]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
megabytes=${2:-50}
cmake --build "$build" --target artzip make_bench_archive >/dev/null
command -v unzip >/dev/null || { echo "artzip_vs_unzip: unzip is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_bench_archive" "$work/BENCH.ZIP" "$megabytes" 1

# Seconds of the fastest of five runs of "$@", output to $work/out.
fastest() {
  local best=""
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s.%N)
    "$@" >"$work/out" 2>/dev/null
    end=$(date +%s.%N)
    best=$(echo "$start $end ${best:-}" | awk '{ t = $2 - $1; if ($3 == "" || t < $3) print t; else print $3 }')
  done
  echo "$best"
}

artzip_time=$(fastest "$build/apps/artzip/artzip" p "$work/BENCH.ZIP" BENCH.TXT)
mv "$work/out" "$work/artzip.out"
unzip_time=$(fastest unzip -p "$work/BENCH.ZIP" BENCH.TXT)
mv "$work/out" "$work/unzip.out"

if ! cmp -s "$work/artzip.out" "$work/unzip.out"; then
  echo "artzip_vs_unzip: the two outputs differ" >&2
  exit 1
fi
bytes=$(stat -c %s "$work/artzip.out")
awk -v b="$bytes" -v a="$artzip_time" -v u="$unzip_time" 'BEGIN {
  mb = b / 1048576
  printf "member: %.1f MB shrunk, outputs identical\n", mb
  printf "artzip p: %.3f s  %.1f MB/s\n", a, mb / a
  printf "unzip -p: %.3f s  %.1f MB/s\n", u, mb / u
  printf "ratio (unzip time / artzip time): %.2f\n", u / a
  exit (u / a >= 1.0 ? 0 : 1)
}'
