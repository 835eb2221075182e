#!/usr/bin/env bash
# Times `artzip p` against `unzip -p` and `7zz e -so` on one imploded member
# (varied text, 8 KB window and literal tree, as the old archivers packed text;
# and program-like bytes in the same mode), whole process, and checks that all
# three print the same bytes. Median CPU time of five runs each; exit status 1
# when artzip is slower than the faster of the two peers.
#   bench/implode_vs_peers.sh [BENCH_BUILD_DIR] [MEGABYTES]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
megabytes=${2:-20}
cmake --build "$build" --target artzip make_bench_archive >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source bench/timing.sh

# "CPU WALL" medians of five runs of COMMAND..., its output kept in $work/NAME.out.
measure() {
  local name=$1
  shift
  : >"$work/times"
  for _ in 1 2 3 4 5; do timed_run "$work/$name.out" "$@" >>"$work/times"; done
  echo "$(median 2 <"$work/times") $(median 1 <"$work/times")"
}

status=0
echo "load average at start: $(machine_load)"
for kind in text binary; do
  member=$([[ $kind == text ]] && echo BENCH.TXT || echo BENCH.BIN)
  "$build/bench/make_bench_archive" "$work/IMPLODED.ZIP" "$kind" "$megabytes" 6 6
  read -r artzip_cpu artzip_wall < <(measure artzip "$build/apps/artzip/artzip" p "$work/IMPLODED.ZIP" "$member")
  read -r unzip_cpu unzip_wall < <(measure unzip unzip -p "$work/IMPLODED.ZIP" "$member")
  read -r seven_cpu seven_wall < <(measure seven 7zz e -so "$work/IMPLODED.ZIP" "$member")
  for peer in unzip seven; do
    cmp -s "$work/artzip.out" "$work/$peer.out" || { echo "implode_vs_peers: $peer prints other bytes" >&2; exit 1; }
  done
  awk -v mb="$megabytes" -v k="$kind" -v ac="$artzip_cpu" -v aw="$artzip_wall" -v uc="$unzip_cpu" -v uw="$unzip_wall" \
    -v sc="$seven_cpu" -v sw="$seven_wall" 'BEGIN {
    printf "%s, %d MB imploded, outputs identical\n", k, mb
    printf "  artzip p     cpu %.3f s (%6.1f MB/s)  wall %.3f s\n", ac, mb / ac, aw
    printf "  unzip -p     cpu %.3f s (%6.1f MB/s)  wall %.3f s\n", uc, mb / uc, uw
    printf "  7zz e -so    cpu %.3f s (%6.1f MB/s)  wall %.3f s\n", sc, mb / sc, sw
    best = uc < sc ? uc : sc
    printf "  faster peer / artzip, cpu: %.2f\n", best / ac
    exit (ac <= best ? 0 : 1)
  }' || status=1
done
exit $status
