#!/usr/bin/env bash
# Times `artzip p` against `unzip -p` on one archive holding a single shrunk
# member of 50 MB of varied text, checks that both print the same bytes, and
# reports MB/s of each and the ratio (unzip's time over artzip's; 1.0 or more
# means artzip is at least as fast). Each program runs five times; the best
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

# "WALL CPU": the fastest wall time and the least CPU time (user + system) of
# five runs of "$@", output to $work/out. The CPU time is what the ratio uses:
# it holds still when other work shares the machine, the wall time does not.
fastest() {
  local wall="" cpu=""
  for _ in 1 2 3 4 5; do
    local start end used
    start=$(date +%s.%N)
    used=$( ("$@" >"$work/out" 2>/dev/null; times) | tail -n 1)
    end=$(date +%s.%N)
    read -r wall cpu < <(echo "$start $end $used ${wall:-x} ${cpu:-x}" | awk '
      function seconds(t) { split(t, p, "m"); return p[1] * 60 + substr(p[2], 1, length(p[2]) - 1) }
      { w = $2 - $1; c = seconds($3) + seconds($4)
        if ($5 != "x" && $5 < w) w = $5
        if ($6 != "x" && $6 < c) c = $6
        print w, c }')
  done
  echo "$wall $cpu"
}

read -r artzip_wall artzip_cpu < <(fastest "$build/apps/artzip/artzip" p "$work/BENCH.ZIP" BENCH.TXT)
mv "$work/out" "$work/artzip.out"
read -r unzip_wall unzip_cpu < <(fastest unzip -p "$work/BENCH.ZIP" BENCH.TXT)
mv "$work/out" "$work/unzip.out"

if ! cmp -s "$work/artzip.out" "$work/unzip.out"; then
  echo "artzip_vs_unzip: the two outputs differ" >&2
  exit 1
fi
bytes=$(stat -c %s "$work/artzip.out")
awk -v b="$bytes" -v aw="$artzip_wall" -v ac="$artzip_cpu" -v uw="$unzip_wall" -v uc="$unzip_cpu" 'BEGIN {
  mb = b / 1048576
  printf "member: %.1f MB shrunk, outputs identical\n", mb
  printf "artzip p: wall %.3f s (%.1f MB/s)  cpu %.3f s (%.1f MB/s)\n", aw, mb / aw, ac, mb / ac
  printf "unzip -p: wall %.3f s (%.1f MB/s)  cpu %.3f s (%.1f MB/s)\n", uw, mb / uw, uc, mb / uc
  printf "ratio (unzip / artzip): cpu %.2f, wall %.2f\n", uc / ac, uw / aw
  exit (uc / ac >= 1.0 ? 0 : 1)
}'
